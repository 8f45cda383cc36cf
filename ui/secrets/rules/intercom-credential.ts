import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["intercom", "Intercom", ["intercom"], "[a-z0-9=_-]{60}"]),
  {
    found: ["IN" + "TERCOM_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgvbm4ktyzv3b\""],
    notFound: ["IN" + "TERCOM_API_KEY = \"${SECRET_VALUE}\""],
  },
);
