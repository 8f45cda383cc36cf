import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["alibaba", "Alibaba Cloud", ["alibaba"], "[a-z0-9]{30}"]),
  {
    found: ["AL" + "IBABA_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0\""],
    notFound: ["AL" + "IBABA_API_KEY = \"${SECRET_VALUE}\""],
  },
);
