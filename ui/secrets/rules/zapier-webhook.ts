import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("zapier-webhook", "Zapier Webhook URL", `https://hooks\\.zapier\\.com/hooks/catch/\\d+/[A-Za-z0-9]+/?`, ["hooks.zapier.com"]),
  {
    found: ["SE" + "RVICE_VALUE=https://hooks.zapier.com/hooks/catch/123456/shjegiqo85"],
    notFound: ["SE" + "RVICE_VALUE=https://xxxxx.xxxxxx.xxx/xxxxx/xxxxx/xxxxxx/xxxxxxxxxx"],
  },
);
