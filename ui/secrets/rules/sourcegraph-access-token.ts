import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("sourcegraph-access-token", "Sourcegraph Access Token", `\\bsgp_(?:(?:[a-fA-F0-9]{16}|local)_)?[a-fA-F0-9]{40}${END}`, ["sgp_"]),
  {
    found: ["SE" + "RVICE_VALUE=sgp_2310e40ee3ba800b02595fa7490e33763a0e19a8"],
    notFound: ["SE" + "RVICE_VALUE=sgp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
