import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("slack-token", "Slack Token", /xox[baprs]-[0-9]{10,13}-[0-9]{10,13}[A-Za-z0-9-]*/g, "Slack API Token", ["xox"]),
  {
    found: ["xo" + "xb-8968080960-0571260994-22On9R"],
    notFound: ["xo" + "xq-8968080960-0571260994"],
  },
);
