import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["gocardless", "GoCardless", ["gocardless"], "live_[a-z0-9_=-]{40}"]),
  {
    found: ["GO" + "CARDLESS_API_KEY = \"live_bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0g\""],
    notFound: ["GO" + "CARDLESS_API_KEY = \"live_<your-token>\""],
  },
);
