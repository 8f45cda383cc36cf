import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "slack-app-token",
    "Slack App Token",
    /\bxapp-[0-9]+-[A-Za-z0-9]+-[0-9]+-[A-Za-z0-9]+/g,
    "Slack App-Level Token",
    ["xapp-"],
  ),
  {
    found: ["xa" + "pp-1-A61I7OBEYWS-6271578556-b5mnlyahrz687mlr"],
    notFound: ["xa" + "pp-1-short"],
  },
);
