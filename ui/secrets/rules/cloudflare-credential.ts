import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["cloudflare", "Cloudflare", ["cloudflare"], "[a-z0-9_-]{37,40}"]),
  {
    found: ["CL" + "OUDFLARE_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5d\""],
    notFound: ["CL" + "OUDFLARE_API_KEY = \"${SECRET_VALUE}\""],
  },
);
