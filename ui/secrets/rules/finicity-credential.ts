import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["finicity", "Finicity", ["finicity"], "[a-f0-9]{32}|[a-z0-9]{20}"]),
  {
    found: ["FI" + "NICITY_API_KEY = \"3b9e307617ebc22a1d2ff551e26bd0b2\""],
    notFound: ["FI" + "NICITY_API_KEY = \"${SECRET_VALUE}\""],
  },
);
