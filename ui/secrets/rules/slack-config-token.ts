import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "slack-config-token",
    "Slack Configuration Token",
    /\bxoxe(?:\.xox[bp])?-[0-9]+-[A-Za-z0-9]{20,}/g,
    "Slack Configuration Access or Refresh Token",
    ["xoxe"],
  ),
  {
    found: ["xo" + "xe.xoxp-1-A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8"],
    notFound: ["xo" + "xe.xoxp-1-short"],
  },
);
