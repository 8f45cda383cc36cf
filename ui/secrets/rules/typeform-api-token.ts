import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("typeform-api-token", "Typeform API Token", `\\btfp_[a-z0-9_=.-]{59}`, ["tfp_"], true),
  {
    found: ["SE" + "RVICE_VALUE=tfp_shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy34tung26ctfghuqvolo"],
    notFound: ["SE" + "RVICE_VALUE=tfp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
