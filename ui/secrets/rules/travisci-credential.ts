import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["travisci", "Travis CI", ["travis"], "[a-z0-9]{22}"]),
  {
    found: ["TR" + "AVIS_API_KEY = \"bf1qzszqlnin8yeq95errx\""],
    notFound: ["TR" + "AVIS_API_KEY = \"${SECRET_VALUE}\""],
  },
);
