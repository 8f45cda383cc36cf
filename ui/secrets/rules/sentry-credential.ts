import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["sentry", "Sentry", ["sentry"], "[a-f0-9]{64}"]),
  {
    found: ["SE" + "NTRY_API_KEY = \"3b9e307617ebc22a1d2ff551e26bd0b2bc95db08bacc180c83b6485ebbb3a0bb\""],
    notFound: ["SE" + "NTRY_API_KEY = \"${SECRET_VALUE}\""],
  },
);
