import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("stripe-restricted", "Stripe Restricted Key", /\brk_live_[0-9A-Za-z]{24,}/g, "Stripe Live Restricted Key", ["rk_live_"]),
  {
    found: ["rk" + "_live_72BkdRxXDBum4e949X9XgmRV"],
    notFound: ["rk" + "_live_${SECRET_VALUE}"],
  },
);
