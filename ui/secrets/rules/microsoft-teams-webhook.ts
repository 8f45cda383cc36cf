import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape(
    "microsoft-teams-webhook",
    "Microsoft Teams Webhook URL",
    // The tenant's own host (webhookb2) and Office 365's older ones (webhook).
    `https://[a-z0-9.-]*(?:webhook\\.office\\.com/webhookb2|outlook\\.office(?:365)?\\.com/webhook)/[^\\s"'/]+/IncomingWebhook/[a-z0-9]{32}(?:/[a-z0-9-]+)*`,
    ["/incomingwebhook/"],
  ),
  {
    found: ["SE" + "RVICE_VALUE=https://acme.webhook.office.com/webhookb2/shjegiqo85506uelikr7n5oxm3e8x9dgtsac@gf68lk2u3cd1rj2c2a37r1gpv5mrd95gr0r5/IncomingWebhook/shjegiqo85506uelikr7n5oxm3e8x9dg/swca2c7omsjxubtbt8gprgawsmmqfhh0t1mk"],
    notFound: ["SE" + "RVICE_VALUE=https://xxxx.xxxxxxx.xxxxxx.xxx/xxxxxxxxx/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx@xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/xxxxxxxxxxxxxxx/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
