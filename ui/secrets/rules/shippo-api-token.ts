import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("shippo-api-token", "Shippo API Token", `\\bshippo_(?:live|test)_[a-fA-F0-9]{40}${END}`, ["shippo_"]),
  {
    found: ["SE" + "RVICE_VALUE=shippo_live_2310e40ee3ba800b02595fa7490e33763a0e19a8"],
    notFound: ["SE" + "RVICE_VALUE=shippo_xxxx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
