import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["flickr", "Flickr", ["flickr"], "[a-z0-9]{32}"]),
  {
    found: ["FL" + "ICKR_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["FL" + "ICKR_API_KEY = \"${SECRET_VALUE}\""],
  },
);
