import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("github-refresh", "GitHub Refresh Token", /ghr_[A-Za-z0-9]{36}/g, "GitHub Refresh Token", ["ghr_"]),
  {
    found: ["gh" + "r_A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8"],
    notFound: ["gh" + "r_${SECRET_VALUE}"],
  },
);
