import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["yandex", "Yandex", ["yandex"], "YC[a-z0-9_-]{38}"]),
  {
    found: ["YA" + "NDEX_API_KEY = \"YCbf1qzszqlnin8yeq95errxll6emfd0fmf4h5df\""],
    notFound: ["YA" + "NDEX_API_KEY = \"${SECRET_VALUE}\""],
  },
);
