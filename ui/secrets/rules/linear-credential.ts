import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["linear", "Linear", ["linear"], "[a-f0-9]{32}"]),
  {
    found: ["LI" + "NEAR_API_KEY = \"3b9e307617ebc22a1d2ff551e26bd0b2\""],
    notFound: ["LI" + "NEAR_API_KEY = \"${SECRET_VALUE}\""],
  },
);
