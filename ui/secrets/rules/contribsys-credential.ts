import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["contribsys", "Sidekiq", ["contribsys"], "[a-f0-9]{8}:[a-f0-9]{8}"]),
  {
    found: ["CO" + "NTRIBSYS_API_KEY = \"3b9e3076:17ebc22a\""],
    notFound: ["CO" + "NTRIBSYS_xxx_xxx = \"xxxxxxxx:xxxxxxxx\""],
  },
);
