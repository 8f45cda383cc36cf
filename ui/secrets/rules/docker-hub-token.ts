import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("docker-hub-token", "Docker Hub Access Token", `\\bdckr_(?:pat|oat)_[A-Za-z0-9_-]{27,}${END}`, ["dckr_"]),
  {
    found: ["SE" + "RVICE_VALUE=dckr_pat_URxm4W4mOJDmkEihCejVzraLMrw"],
    notFound: ["SE" + "RVICE_VALUE=dckr_xxx_xxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
