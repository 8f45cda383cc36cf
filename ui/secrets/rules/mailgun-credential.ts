import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["mailgun", "Mailgun", ["mailgun"], "[a-h0-9]{32}-[a-h0-9]{8}-[a-h0-9]{8}"]),
  {
    found: ["MA" + "ILGUN_API_KEY = \"bf18hah835058ge895e99f336e4fd0f4-f4h5df0g-f2g6342c\""],
    notFound: ["MA" + "ILGUN_API_KEY = \"<your-token>-f4h5df0g-f2g6342c\""],
  },
);
