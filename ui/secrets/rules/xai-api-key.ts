import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("xai-api-key", "xAI API Key", `\\bxai-[A-Za-z0-9]{80}${END}`, ["xai-"]),
  {
    found: ["SE" + "RVICE_VALUE=xai-URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K0bgs5RIkyZee"],
    notFound: ["SE" + "RVICE_VALUE=xai-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
