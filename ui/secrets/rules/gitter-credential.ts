import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["gitter", "Gitter", ["gitter"], "[a-z0-9_-]{40}"]),
  {
    found: ["GI" + "TTER_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0g\""],
    notFound: ["GI" + "TTER_API_KEY = \"${SECRET_VALUE}\""],
  },
);
