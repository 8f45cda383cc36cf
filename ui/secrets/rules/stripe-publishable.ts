import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("stripe-publishable", "Stripe Publishable Key", /pk_live_[0-9A-Za-z]{24,}/g, "Stripe Live Publishable Key", ["pk_live_"]),
  {
    found: ["pk" + "_live_2xvXjCuOjTqY2vfnaURDcvKo"],
    notFound: ["pk" + "_live_short"],
  },
);
