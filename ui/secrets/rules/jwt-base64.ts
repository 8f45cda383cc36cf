import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("jwt-base64", "Base64-Encoded JSON Web Token", `\\bZXlK[A-Za-z0-9/+_-]{40,}={0,2}`, ["zxlk"]),
  {
    found: ["SE" + "RVICE_VALUE=ZXlKURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWP"],
    notFound: ["SE" + "RVICE_VALUE=ZXlKxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
