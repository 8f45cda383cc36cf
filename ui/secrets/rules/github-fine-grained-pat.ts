import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "github-fine-grained-pat",
    "GitHub Fine-Grained Token",
    /\bgithub_pat_[A-Za-z0-9_]{22,}/g,
    "GitHub Fine-Grained Personal Access Token",
    ["github_pat_"],
  ),
  {
    found: ["t=" + "github_pat_11UBUO8LKGA31fzej0rax0zkx"],
    notFound: ["my" + "github_pat_11ABCDEFG0123456789abcd"],
  },
);
