import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("doppler-token", "Doppler Token", `\\bdp\\.(?:pt|st|ct|sa|scim|audit)\\.[A-Za-z0-9]{40,44}${END}`, ["dp."]),
  {
    found: ["SE" + "RVICE_VALUE=dp.st.URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVAL"],
    notFound: ["SE" + "RVICE_VALUE=dp.xx.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
