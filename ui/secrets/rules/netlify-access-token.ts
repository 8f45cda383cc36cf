import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("netlify-access-token", "Netlify Access Token", `\\bnfp_[A-Za-z0-9]{36}${END}`, ["nfp_"]),
  {
    found: ["SE" + "RVICE_VALUE=nfp_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSq"],
    notFound: ["SE" + "RVICE_VALUE=nfp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
