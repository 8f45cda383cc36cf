import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("twilio-api", "Twilio API Key", /SK[0-9a-fA-F]{32}/g, "Twilio API Key", ["SK"]),
  {
    found: ["SK" + "0123456789abcdef0123456789ABCDEF"],
    notFound: ["SK" + "0123456789abcdefXYZ"],
  },
);
