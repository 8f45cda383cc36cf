import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["twitch", "Twitch", ["twitch"], "[a-z0-9]{30}"]),
  {
    found: ["TW" + "ITCH_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0\""],
    notFound: ["TW" + "ITCH_API_KEY = \"${SECRET_VALUE}\""],
  },
);
