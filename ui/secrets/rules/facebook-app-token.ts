import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  // An app's access token is its id and its secret joined by "|".
  shape("facebook-app-token", "Facebook App Access Token", `(?<![\\w|])\\d{15,17}\\|(?:[0-9a-f]{32}|[A-Za-z0-9_-]{27})(?![\\w|-])`, ["|"]),
  {
    found: ["SE" + "RVICE_VALUE=123456789012345|2310e40ee3ba800b02595fa7490e3376"],
    notFound: ["SE" + "RVICE_VALUE=123456789012345|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
