import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["sendbird", "Sendbird", ["sendbird"], "[a-f0-9]{40}|[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"]),
  {
    found: ["SE" + "NDBIRD_API_KEY = \"3b9e307617ebc22a1d2ff551e26bd0b2bc95db08\""],
    notFound: ["SE" + "NDBIRD_API_KEY = \"${SECRET_VALUE}\""],
  },
);
