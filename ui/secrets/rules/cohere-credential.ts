import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["cohere", "Cohere", ["cohere", "co_api_key"], "[a-z0-9]{40}"]),
  {
    found: ["CO" + "HERE_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0g\""],
    notFound: ["CO" + "HERE_API_KEY = \"${SECRET_VALUE}\""],
  },
);
