import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("gitlab-pat", "GitLab Personal Access Token", /\bglpat-[A-Za-z0-9_-]{20,}/g, "GitLab Personal Access Token", ["glpat-"]),
  {
    found: ["to" + "ken: glpat-aB3dE5fG7hJ9kL1mN3pQ"],
    notFound: ["gl" + "pat-short"],
  },
);
