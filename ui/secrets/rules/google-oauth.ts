import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "google-oauth",
    "Google OAuth Client",
    /[0-9]+-[0-9A-Za-z_]{32}\.apps\.googleusercontent\.com/g,
    "Google OAuth Client ID",
    [".apps.googleusercontent.com"],
  ),
  {
    found: ["12" + "04997377-fl5vzxz4vwn2mpyzcjtdxjmytf9g411g.apps.googleusercontent.com"],
    notFound: ["12" + "04997377-fl5.apps.googleusercontent.com"],
  },
);
