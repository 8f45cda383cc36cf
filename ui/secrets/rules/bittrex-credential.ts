import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["bittrex", "Bittrex", ["bittrex"], "[a-z0-9]{32}"]),
  {
    found: ["BI" + "TTREX_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["BI" + "TTREX_API_KEY = \"${SECRET_VALUE}\""],
  },
);
