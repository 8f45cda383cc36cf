import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("replicate-api-token", "Replicate API Token", `\\br8_[A-Za-z0-9]{37}${END}`, ["r8_"]),
  {
    found: ["SE" + "RVICE_VALUE=r8_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqt"],
    notFound: ["SE" + "RVICE_VALUE=r8_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
