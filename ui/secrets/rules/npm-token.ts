import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("npm-token", "NPM Access Token", /npm_[A-Za-z0-9]{36}/g, "NPM Access Token", ["npm_"]),
  {
    found: ["np" + "m_A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8"],
    notFound: ["np" + "m_abc"],
  },
);
