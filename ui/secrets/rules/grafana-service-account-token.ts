import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("grafana-service-account-token", "Grafana Service Account Token", `\\bglsa_[A-Za-z0-9]{32}_[A-Fa-f0-9]{8}\\b`, ["glsa_"]),
  {
    found: ["SE" + "RVICE_VALUE=glsa_URxm4W4mOJDmkEihCejVzraLMrw2j1JG_2310e40e"],
    notFound: ["SE" + "RVICE_VALUE=glsa_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx_xxxxxxxx"],
  },
);
