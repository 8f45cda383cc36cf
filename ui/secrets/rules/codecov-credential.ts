import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["codecov", "Codecov", ["codecov"], "[a-z0-9]{32}"]),
  {
    found: ["CO" + "DECOV_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["CO" + "DECOV_API_KEY = \"${SECRET_VALUE}\""],
  },
);
