import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "slack-webhook",
    "Slack Webhook URL",
    /https?:\/\/hooks\.slack\.com\/services\/T[A-Z0-9]+\/B[A-Z0-9]+\/[A-Za-z0-9]+/g,
    "Slack Webhook URL",
    ["hooks.slack.com/services/"],
  ),
  {
    found: ["ht" + "tps://hooks.slack.com/services/TKW2H4BTA/BKKADQFK1/lKiDKjDG3lwq"],
    notFound: ["ht" + "tps://hooks.slack.com/services/"],
  },
);
