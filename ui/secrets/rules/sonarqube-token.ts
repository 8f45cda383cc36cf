import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("sonarqube-token", "SonarQube Token", `\\bsq[upa]_[a-f0-9]{40}${END}`, ["squ_", "sqp_", "sqa_"]),
  {
    found: ["SE" + "RVICE_VALUE=squ_2310e40ee3ba800b02595fa7490e33763a0e19a8"],
    notFound: ["SE" + "RVICE_VALUE=squ_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
