import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["okta", "Okta", ["okta"], "00[a-z0-9=_-]{40}"]),
  {
    found: ["OK" + "TA_API_KEY = \"00bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0g\""],
    notFound: ["OK" + "TA_API_KEY = \"${SECRET_VALUE}\""],
  },
);
