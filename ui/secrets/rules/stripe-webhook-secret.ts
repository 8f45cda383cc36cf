import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("stripe-webhook-secret", "Stripe Webhook Secret", /\bwhsec_[0-9A-Za-z]{24,}/g, "Stripe Webhook Signing Secret", ["whsec_"]),
  {
    found: ["wh" + "sec_A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8"],
    notFound: ["wh" + "sec_short"],
  },
);
