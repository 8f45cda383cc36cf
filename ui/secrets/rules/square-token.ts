import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("square-token", "Square Access Token or Secret", `\\b(?:EAAA[\\w-]{22,60}|sq0atp-[\\w-]{22}|sq0csp-[\\w-]{43})${END}`, ["eaaa", "sq0atp-", "sq0csp-"]),
  {
    found: ["SE" + "RVICE_VALUE=sq0csp-URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVAL"],
    notFound: ["SE" + "RVICE_VALUE=sq0csp-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
