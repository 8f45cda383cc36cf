import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["algolia", "Algolia", ["algolia"], "[a-z0-9]{32}"]),
  {
    found: ["AL" + "GOLIA_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["AL" + "GOLIA_API_KEY = \"${SECRET_VALUE}\""],
  },
);
