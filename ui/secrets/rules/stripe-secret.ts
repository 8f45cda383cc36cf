import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("stripe-secret", "Stripe Secret Key", /sk_live_[0-9A-Za-z]{24,}/g, "Stripe Live Secret Key", ["sk_live_"]),
  {
    found: ["sk" + "_live_flduiYQCR4GHLEINEdGEnuiW"],
    notFound: ["sk" + "_live_${SECRET_VALUE}"],
  },
);
