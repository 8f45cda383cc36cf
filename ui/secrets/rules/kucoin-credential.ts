import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["kucoin", "KuCoin", ["kucoin"], "[a-f0-9]{24}|[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"]),
  {
    found: ["KU" + "COIN_API_KEY = \"3b9e307617ebc22a1d2ff551\""],
    notFound: ["KU" + "COIN_API_KEY = \"${SECRET_VALUE}\""],
  },
);
