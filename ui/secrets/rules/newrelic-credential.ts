import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["newrelic", "New Relic", ["newrelic", "new_relic", "new-relic"], "[a-z0-9]{64}"]),
  {
    found: ["NE" + "WRELIC_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgvbm4ktyzv3b68f7\""],
    notFound: ["NE" + "WRELIC_API_KEY = \"${SECRET_VALUE}\""],
  },
);
