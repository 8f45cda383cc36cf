import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("artifactory-api-key", "Artifactory API Key", `\\bAKCp[A-Za-z0-9]{69}\\b`, ["akcp"]),
  {
    found: ["SE" + "RVICE_VALUE=AKCpURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K0"],
    notFound: ["SE" + "RVICE_VALUE=AKCpxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
