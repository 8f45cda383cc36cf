import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("hashicorp-tf-api-token", "HashiCorp Terraform API Token", `[a-z0-9]{14}\\.atlasv1\\.[a-z0-9_=-]{60,70}`, ["atlasv1"], true),
  {
    found: ["SE" + "RVICE_VALUE=shjegiqo85506u.atlasv1.shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy34tung26ctfghuqvolotwqvj"],
    notFound: ["SE" + "RVICE_VALUE=shjegiqo85506u.xxxxxxx.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
