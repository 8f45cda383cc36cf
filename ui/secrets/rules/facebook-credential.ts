import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["facebook", "Facebook", ["facebook"], "[a-f0-9]{32}"]),
  {
    found: ["FA" + "CEBOOK_API_KEY = \"3b9e307617ebc22a1d2ff551e26bd0b2\""],
    notFound: ["FA" + "CEBOOK_API_KEY = \"${SECRET_VALUE}\""],
  },
);
