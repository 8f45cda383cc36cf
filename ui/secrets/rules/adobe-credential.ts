import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["adobe", "Adobe", ["adobe"], "[a-f0-9]{32}"]),
  {
    found: ["AD" + "OBE_API_KEY = \"3b9e307617ebc22a1d2ff551e26bd0b2\""],
    notFound: ["AD" + "OBE_API_KEY = \"${SECRET_VALUE}\""],
  },
);
