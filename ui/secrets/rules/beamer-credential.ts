import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["beamer", "Beamer", ["beamer"], "b_[a-z0-9=_-]{44}"]),
  {
    found: ["BE" + "AMER_API_KEY = \"b_bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2go\""],
    notFound: ["BE" + "AMER_API_KEY = \"b_<your-token>\""],
  },
);
