import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["sumologic", "Sumo Logic", ["sumo"], "su[a-z0-9]{12}|[a-z0-9]{64}"]),
  {
    found: ["SU" + "MO_API_KEY = \"sujdm7srj5oxxp\""],
    notFound: ["SU" + "MO_API_KEY = \"${SECRET_VALUE}\""],
  },
);
