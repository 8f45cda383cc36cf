import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("google-oauth-refresh-token", "Google OAuth Refresh Token", `\\b1//0[0-9A-Za-z_-]{40,}`, ["1//0"]),
  {
    found: ["SE" + "RVICE_VALUE=1//0URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWP"],
    notFound: ["SE" + "RVICE_VALUE=1//0xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
