import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["fastly", "Fastly", ["fastly"], "[a-z0-9=_-]{32}"]),
  {
    found: ["FA" + "STLY_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["FA" + "STLY_API_KEY = \"${SECRET_VALUE}\""],
  },
);
