import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("github-app", "GitHub App Token", /(?:ghu|ghs)_[A-Za-z0-9]{36}/g, "GitHub App Token", ["ghu_", "ghs_"]),
  {
    found: ["gh" + "s_A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8"],
    notFound: ["gh" + "s_${SECRET_VALUE}"],
  },
);
