import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("github-pat", "GitHub Personal Access Token", /ghp_[A-Za-z0-9]{36}/g, "GitHub Personal Access Token", ["ghp_"]),
  {
    found: ["gh" + "p_A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8"],
    notFound: ["gh" + "p_short"],
  },
);
