import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("digitalocean-token", "DigitalOcean Token", `\\bdo[opr]_v1_[a-f0-9]{64}${END}`, ["doo_v1_", "dop_v1_", "dor_v1_"]),
  {
    found: ["SE" + "RVICE_VALUE=dop_v1_2310e40ee3ba800b02595fa7490e33763a0e19a89efcd644235a700debef201d"],
    notFound: ["SE" + "RVICE_VALUE=dop_xx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
