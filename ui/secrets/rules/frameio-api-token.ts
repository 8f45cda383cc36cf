import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("frameio-api-token", "Frame.io API Token", `fio-u-[A-Za-z0-9_=-]{64}`, ["fio-u-"]),
  {
    found: ["SE" + "RVICE_VALUE=fio-u-URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hr"],
    notFound: ["SE" + "RVICE_VALUE=fio-x-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
