import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["kraken", "Kraken", ["kraken"], "[a-z0-9/=_+-]{80,90}"]),
  {
    found: ["KR" + "AKEN_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgvbm4ktyzv3b68f7jvma0xw5dvh1b6dg\""],
    notFound: ["KR" + "AKEN_API_KEY = \"${SECRET_VALUE}\""],
  },
);
