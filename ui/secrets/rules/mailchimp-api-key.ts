import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("mailchimp-api-key", "Mailchimp API Key", `\\b[a-f0-9]{32}-us\\d{1,2}\\b`, ["-us"]),
  {
    found: ["SE" + "RVICE_VALUE=2310e40ee3ba800b02595fa7490e3376-us12"],
    notFound: ["SE" + "RVICE_VALUE=2310e40ee3ba800b02595fa7490e3376-xxxx"],
  },
);
