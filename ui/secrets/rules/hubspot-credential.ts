import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["hubspot", "HubSpot", ["hubspot"], "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"]),
  {
    found: ["HU" + "BSPOT_API_KEY = \"91f496dc-7d41-2880-7385-5bb748c13618\""],
    notFound: ["HU" + "BSPOT_API_KEY = \"91f496dc-7d41-2880-7385-<your-token>\""],
  },
);
