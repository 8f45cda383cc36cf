import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("heroku-api-key-v2", "Heroku API Key", `\\bHRKU-AA[0-9a-zA-Z_-]{58}`, ["hrku-aa"]),
  {
    found: ["SE" + "RVICE_VALUE=HRKU-AAURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoN"],
    notFound: ["SE" + "RVICE_VALUE=HRKU-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
