import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("postman-api-token", "Postman API Token", `\\bPMAK-[a-f0-9]{24}-[a-f0-9]{34}${END}`, ["pmak-"], true),
  {
    found: ["SE" + "RVICE_VALUE=PMAK-2310e40ee3ba800b02595fa7-2310e40ee3ba800b02595fa7490e33763a"],
    notFound: ["SE" + "RVICE_VALUE=PMAK-xxxxxxxxxxxxxxxxxxxxxxxx-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
