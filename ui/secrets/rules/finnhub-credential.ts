import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["finnhub", "Finnhub", ["finnhub"], "[a-z0-9]{20}"]),
  {
    found: ["FI" + "NNHUB_API_KEY = \"bf1qzszqlnin8yeq95er\""],
    notFound: ["FI" + "NNHUB_API_KEY = \"${SECRET_VALUE}\""],
  },
);
