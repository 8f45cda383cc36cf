import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("openshift-user-token", "OpenShift User Token", `\\bsha256~[\\w-]{43}${END}`, ["sha256~"]),
  {
    found: ["SE" + "RVICE_VALUE=sha256~URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVAL"],
    notFound: ["SE" + "RVICE_VALUE=sha256~xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
