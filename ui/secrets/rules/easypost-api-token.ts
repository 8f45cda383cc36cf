import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("easypost-api-token", "EasyPost API Token", `\\bEZ[AT]K[A-Za-z0-9]{54}\\b`, ["ezak", "eztk"]),
  {
    found: ["SE" + "RVICE_VALUE=EZAKURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPW"],
    notFound: ["SE" + "RVICE_VALUE=EZAKxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
