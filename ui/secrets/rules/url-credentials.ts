import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "url-credentials",
    "Credentials in URL",
    // The three database schemes have rules of their own.
    /\b(?!(?:postgres|postgresql|mysql|mongodb|mongodb\+srv):)[A-Za-z][A-Za-z0-9+.-]*:\/\/[^\s'"/:@]*:[^\s'"/@]+@[^\s'"/@]+/g,
    "Connection string or URL with a password",
    ["://"],
  ),
  {
    found: ["RE" + "DIS_URL=redis://:r3d1sPass@cache.internal:6379/0"],
    notFound: ["ht" + "tps://example.com/user:name@"],
  },
);
