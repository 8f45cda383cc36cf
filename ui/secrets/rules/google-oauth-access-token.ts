import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("google-oauth-access-token", "Google OAuth Access Token", `\\bya29\\.[0-9A-Za-z_-]{30,}`, ["ya29."]),
  {
    found: ["SE" + "RVICE_VALUE=ya29.URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWP"],
    notFound: ["SE" + "RVICE_VALUE=ya29.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
