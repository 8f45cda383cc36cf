import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("google-api-key", "Google API Key", /(?<![0-9A-Za-z_-])AIza[0-9A-Za-z_-]{35}(?![0-9A-Za-z_-])/g, "Google API Key", ["AIza"]),
  {
    found: ["AI" + "zaSyDofZmAibgQUzmWBG8LIY5u37mqlfBuvSQ"],
    notFound: ["AI" + "zaSy123", "my" + "AIzaSyA1234567890abcdefghijklmnopqrstuv"],
  },
);
