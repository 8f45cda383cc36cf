import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["contentful", "Contentful", ["contentful"], "[a-z0-9=_-]{43}"]),
  {
    found: ["CO" + "NTENTFUL_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2g\""],
    notFound: ["CO" + "NTENTFUL_API_KEY = \"${SECRET_VALUE}\""],
  },
);
