import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("readme-api-token", "ReadMe API Token", `\\brdme_[a-z0-9]{70}${END}`, ["rdme_"]),
  {
    found: ["SE" + "RVICE_VALUE=rdme_shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy34tung26ctfghuqvolotwqvjqez4oh"],
    notFound: ["SE" + "RVICE_VALUE=rdme_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
