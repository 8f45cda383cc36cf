import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("render-api-key", "Render API Key", `\\brnd_[A-Za-z0-9]{32}${END}`, ["rnd_"]),
  {
    found: ["SE" + "RVICE_VALUE=rnd_URxm4W4mOJDmkEihCejVzraLMrw2j1JG"],
    notFound: ["SE" + "RVICE_VALUE=rnd_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
