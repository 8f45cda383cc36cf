import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("rubygems-api-token", "RubyGems API Token", `\\brubygems_[a-f0-9]{48}${END}`, ["rubygems_"]),
  {
    found: ["SE" + "RVICE_VALUE=rubygems_2310e40ee3ba800b02595fa7490e33763a0e19a89efcd644"],
    notFound: ["SE" + "RVICE_VALUE=rubygems_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
