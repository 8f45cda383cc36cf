import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("artifactory-reference-token", "Artifactory Reference Token", `\\bcmVmd[A-Za-z0-9]{59}\\b`, ["cmvmd"]),
  {
    found: ["SE" + "RVICE_VALUE=cmVmdURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNW"],
    notFound: ["SE" + "RVICE_VALUE=cmVmxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
