import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("scalingo-api-token", "Scalingo API Token", `\\btk-us-[\\w-]{48}${END}`, ["tk-us-"]),
  {
    found: ["SE" + "RVICE_VALUE=tk-us-URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQE"],
    notFound: ["SE" + "RVICE_VALUE=tk-xx-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
