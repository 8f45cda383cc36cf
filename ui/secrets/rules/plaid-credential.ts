import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["plaid", "Plaid", ["plaid"], "access-(?:sandbox|development|production)-[0-9a-f-]{36}|[a-z0-9]{24}|[a-z0-9]{30}"]),
  {
    found: ["PL" + "AID_API_KEY = \"access-sandbox-91f496dc7d41288073855bb748c1361812fb\""],
    notFound: ["PL" + "AID_API_KEY = \"access-sandbox-<your-token>\""],
  },
);
