import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["heroku", "Heroku", ["heroku"], "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"]),
  {
    found: ["\"h" + "eroku_cli\": \"2310e40e-2310-210a-269a-2310e40ee3ba\""],
    notFound: ["\"h" + "eroku_cli\": \"2310e40e-2310-210a-269a-${SECRET_VALUE}\""],
  },
);
