import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["pagerduty", "PagerDuty", ["pagerduty"], "[a-z0-9_+-]{20}"]),
  {
    found: ["PA" + "GERDUTY_API_KEY = \"bf1qzszqlnin8yeq95er\""],
    notFound: ["PA" + "GERDUTY_API_KEY = \"${SECRET_VALUE}\""],
  },
);
