import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("slack-workflow-webhook", "Slack Workflow Webhook URL", `(?:https?://)?hooks\\.slack\\.com/(?:workflows|triggers)/[A-Za-z0-9+/]{43,56}`, ["hooks.slack.com/"]),
  {
    found: ["SE" + "RVICE_VALUE=https://hooks.slack.com/workflows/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"],
    notFound: ["SE" + "RVICE_VALUE=https://xxxxx.xxxxx.xxx/xxxxxxxxx/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
