import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("mailgun-api-key", "Mailgun API Key", `\\bkey-[a-f0-9]{32}${END}`, ["key-"]),
  {
    found: ["SE" + "RVICE_VALUE=key-2310e40ee3ba800b02595fa7490e3376"],
    notFound: ["SE" + "RVICE_VALUE=key-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
