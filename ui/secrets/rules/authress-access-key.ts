import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("authress-access-key", "Authress Service Client Access Key", `\\b(?:sc|ext|scauth|authress)_[a-z0-9]{5,30}\\.[a-z0-9]{4,6}\\.acc[_-][a-z0-9-]{10,32}\\.[a-z0-9+/_=-]{30,120}`, ["sc_", "ext_", "scauth_", "authress_"], true),
  {
    found: ["SE" + "RVICE_VALUE=sc_shjegiqo85.shjeg.acc_shjegiqo85506uelikr7.shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy"],
    notFound: ["SE" + "RVICE_VALUE=sc_xxxxxxxxxx.xxxxx.xxx_xxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
