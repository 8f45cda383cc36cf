import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["mattermost", "Mattermost", ["mattermost"], "[a-z0-9]{26}"]),
  {
    found: ["MA" + "TTERMOST_API_KEY = \"bf1qzszqlnin8yeq95errxll6e\""],
    notFound: ["MA" + "TTERMOST_API_KEY = \"${SECRET_VALUE}\""],
  },
);
