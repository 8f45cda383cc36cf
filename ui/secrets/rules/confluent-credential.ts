import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["confluent", "Confluent", ["confluent"], "[a-z0-9]{16}|[a-z0-9]{64}"]),
  {
    found: ["CO" + "NFLUENT_API_KEY = \"bf1qzszqlnin8yeq\""],
    notFound: ["CO" + "NFLUENT_API_KEY = \"${SECRET_VALUE}\""],
  },
);
