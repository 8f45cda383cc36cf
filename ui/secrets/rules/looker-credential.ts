import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["looker", "Looker", ["looker"], "[a-z0-9]{20}|[a-z0-9]{24}"]),
  {
    found: ["LO" + "OKER_API_KEY = \"bf1qzszqlnin8yeq95er\""],
    notFound: ["LO" + "OKER_API_KEY = \"${SECRET_VALUE}\""],
  },
);
