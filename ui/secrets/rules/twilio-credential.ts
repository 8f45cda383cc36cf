import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["twilio", "Twilio", ["twilio"], "[a-f0-9]{32}"]),
  {
    found: ["tw" + "ilio.account.auth=2310e40ee3ba800b02595fa7490e3376"],
    notFound: ["tw" + "ilio.account.auth=${SECRET_VALUE}"],
  },
);
