import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["netlify", "Netlify", ["netlify"], "[a-z0-9=_-]{40,46}"]),
  {
    found: ["NE" + "TLIFY_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0g\""],
    notFound: ["NE" + "TLIFY_API_KEY = \"${SECRET_VALUE}\""],
  },
);
