import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["coinbase", "Coinbase", ["coinbase"], "[a-z0-9_-]{64}"]),
  {
    found: ["CO" + "INBASE_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgvbm4ktyzv3b68f7\""],
    notFound: ["CO" + "INBASE_API_KEY = \"${SECRET_VALUE}\""],
  },
);
