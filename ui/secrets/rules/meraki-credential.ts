import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["meraki", "Cisco Meraki", ["meraki"], "[0-9a-f]{40}"]),
  {
    found: ["ME" + "RAKI_API_KEY = \"91f496dc7d41288073855bb748c1361812fb316e\""],
    notFound: ["ME" + "RAKI_API_KEY = \"${SECRET_VALUE}\""],
  },
);
