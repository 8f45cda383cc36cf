import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("buildkite-token", "Buildkite Agent or API Token", `\\bbk(?:ua|agent)_[A-Za-z0-9]{40}${END}`, ["bkua_", "bkagent_"]),
  {
    found: ["SE" + "RVICE_VALUE=bkua_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEs"],
    notFound: ["SE" + "RVICE_VALUE=bkua_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
