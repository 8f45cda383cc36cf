import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["privateai", "Private AI", ["privateai", "private_ai", "private-ai"], "[a-z0-9]{32}"]),
  {
    found: ["PR" + "IVATEAI_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["PR" + "IVATEAI_API_KEY = \"${SECRET_VALUE}\""],
  },
);
