import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("circleci-token", "CircleCI Personal API Token", `\\bCCIPAT_[A-Za-z0-9]{22}_[a-f0-9]{40}${END}`, ["ccipat_"]),
  {
    found: ["SE" + "RVICE_VALUE=CCIPAT_URxm4W4mOJDmkEihCejVzr_2310e40ee3ba800b02595fa7490e33763a0e19a8"],
    notFound: ["SE" + "RVICE_VALUE=CCIPAT_xxxxxxxxxxxxxxxxxxxxxx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
