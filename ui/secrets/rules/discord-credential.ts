import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["discord", "Discord", ["discord"], "[a-f0-9]{64}|[a-z0-9=_-]{32}"]),
  {
    found: ["DI" + "SCORD_API_KEY = \"3b9e307617ebc22a1d2ff551e26bd0b2bc95db08bacc180c83b6485ebbb3a0bb\""],
    notFound: ["DI" + "SCORD_API_KEY = \"${SECRET_VALUE}\""],
  },
);
