import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["messagebird", "MessageBird", ["messagebird", "message_bird", "message-bird"], "[a-z0-9]{25}"]),
  {
    found: ["ME" + "SSAGEBIRD_API_KEY = \"bf1qzszqlnin8yeq95errxll6\""],
    notFound: ["ME" + "SSAGEBIRD_API_KEY = \"${SECRET_VALUE}\""],
  },
);
