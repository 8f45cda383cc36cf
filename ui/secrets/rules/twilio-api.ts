import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("twilio-api", "Twilio API Key", /SK[0-9a-fA-F]{32}/g, "Twilio API Key", ["SK"]),
  {
    found: ["SK" + "b0523db1835aa458960d0383b7041b85"],
    notFound: ["SK" + "40dfb996e691cd54XYZ"],
  },
);
