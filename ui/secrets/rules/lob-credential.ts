import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["lob", "Lob", ["lob"], "(?:live|test)_(?:pub_)?[a-f0-9]{31,35}"]),
  {
    found: ["LO" + "B_API_KEY = \"live_pub_3b9e307617ebc22a1d2ff551e26bd0b\""],
    notFound: ["LO" + "B_API_KEY = \"live_pub_<your-token>\""],
  },
);
