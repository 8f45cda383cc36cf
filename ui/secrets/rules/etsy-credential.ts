import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["etsy", "Etsy", ["etsy"], "[a-z0-9]{24}"]),
  {
    found: ["ET" + "SY_API_KEY = \"bf1qzszqlnin8yeq95errxll\""],
    notFound: ["ET" + "SY_API_KEY = \"${SECRET_VALUE}\""],
  },
);
