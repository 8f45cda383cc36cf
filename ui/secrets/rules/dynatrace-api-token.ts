import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("dynatrace-api-token", "Dynatrace API Token", `dt0c01\\.[A-Za-z0-9]{24}\\.[A-Za-z0-9]{64}`, ["dt0c01."]),
  {
    found: ["SE" + "RVICE_VALUE=dt0c01.SHJEGIQO85506UELIKR7N5OX.URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hr"],
    notFound: ["SE" + "RVICE_VALUE=dt0c01.xxxxxxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
