import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["asana", "Asana", ["asana"], "[a-z0-9]{32}|[0-9]{16}"]),
  {
    found: ["AS" + "ANA_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["AS" + "ANA_API_KEY = \"${SECRET_VALUE}\""],
  },
);
