import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("prefect-api-token", "Prefect API Token", `\\bpnu_[a-zA-Z0-9]{36}${END}`, ["pnu_"]),
  {
    found: ["SE" + "RVICE_VALUE=pnu_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSq"],
    notFound: ["SE" + "RVICE_VALUE=pnu_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
