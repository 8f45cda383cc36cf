import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("discord-webhook", "Discord Webhook URL", `https://(?:ptb\\.|canary\\.)?discord(?:app)?\\.com/api/webhooks/\\d+/[A-Za-z0-9_-]{60,70}`, ["discord"]),
  {
    found: ["SE" + "RVICE_VALUE=https://discord.com/api/webhooks/123456789012345678/URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K"],
    notFound: ["SE" + "RVICE_VALUE=https://xxxxxxx.xxx/xxx/xxxxxxxx/xxxxxxxxxxxxxxxxxx/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
