import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["airtable", "Airtable", ["airtable"], "[a-z0-9]{17}"]),
  {
    found: ["AI" + "RTABLE_API_KEY = \"bf1qzszqlnin8yeq9\""],
    notFound: ["AI" + "RTABLE_API_KEY = \"${SECRET_VALUE}\""],
  },
);
