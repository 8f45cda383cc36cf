import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("pinecone-api-key", "Pinecone API Key", `\\bpcsk_[A-Za-z0-9_]{50,}${END}`, ["pcsk_"]),
  {
    found: ["SE" + "RVICE_VALUE=pcsk_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWP"],
    notFound: ["SE" + "RVICE_VALUE=pcsk_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
