import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["bitbucket", "Bitbucket", ["bitbucket"], "[a-z0-9=_-]{32,64}"]),
  {
    found: ["BI" + "TBUCKET_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["BI" + "TBUCKET_API_KEY = \"${SECRET_VALUE}\""],
  },
);
