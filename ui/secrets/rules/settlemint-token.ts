import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("settlemint-token", "SettleMint Access Token", `\\bsm_(?:aat|pat|sat)_[a-zA-Z0-9]{16}${END}`, ["sm_"]),
  {
    found: ["SE" + "RVICE_VALUE=sm_pat_URxm4W4mOJDmkEih"],
    notFound: ["SE" + "RVICE_VALUE=sm_xxx_xxxxxxxxxxxxxxxx"],
  },
);
