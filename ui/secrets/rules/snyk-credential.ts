import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["snyk", "Snyk", ["snyk"], "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"]),
  {
    found: ["SN" + "YK_API_KEY = \"91f496dc-7d41-2880-7385-5bb748c13618\""],
    notFound: ["SN" + "YK_API_KEY = \"91f496dc-7d41-2880-7385-<your-token>\""],
  },
);
