import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("google-api-key", "Google API Key", /AIza[0-9A-Za-z_-]{35}/g, "Google API Key", ["AIza"]),
  {
    found: ["AI" + "zaSyA1234567890abcdefghijklmnopqrstuv"],
    notFound: ["AI" + "zaSy123"],
  },
);
