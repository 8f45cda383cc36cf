import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("clojars-api-token", "Clojars API Token", `CLOJARS_[a-z0-9]{60}`, ["clojars_"], true),
  {
    found: ["SE" + "RVICE_VALUE=CLOJARS_shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy34tung26ctfghuqvolot"],
    notFound: ["SE" + "RVICE_VALUE=CLOJARS_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
