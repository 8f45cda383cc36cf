import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["nytimes", "New York Times", ["nytimes", "newyorktimes"], "[a-z0-9=_-]{32}"]),
  {
    found: ["NY" + "TIMES_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["NY" + "TIMES_API_KEY = \"${SECRET_VALUE}\""],
  },
);
