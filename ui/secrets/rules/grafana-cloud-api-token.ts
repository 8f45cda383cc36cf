import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("grafana-cloud-api-token", "Grafana Cloud API Token", `\\bglc_[A-Za-z0-9+/]{32,400}={0,3}`, ["glc_"]),
  {
    found: ["SE" + "RVICE_VALUE=glc_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQE"],
    notFound: ["SE" + "RVICE_VALUE=glc_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
