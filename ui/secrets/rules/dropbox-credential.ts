import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["dropbox", "Dropbox", ["dropbox"], "sl\\.[a-z0-9=_-]{135}|[a-z0-9]{11}AAAAAAAAAA[a-z0-9_=-]{43}|[a-z0-9]{15}"]),
  {
    found: ["DR" + "OPBOX_API_KEY = \"sl.bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgvbm4ktyzv3b68f7jvma0xw5dvh1b6dgqn0apmpfdgy4qw0ampk9ecbl9p5tub1nmoinmbsgwkbgr7vzby2jq3z\""],
    notFound: ["DR" + "OPBOX_API_KEY = \"sl.<your-token>\""],
  },
);
