import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("grafana-api-key", "Grafana API Key", `\\beyJrIjoi[A-Za-z0-9]{70,400}={0,3}`, ["eyjrijoi"]),
  {
    found: ["SE" + "RVICE_VALUE=eyJrIjoiURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWPC6hroU7K0bgs5RIkyZee"],
    notFound: ["SE" + "RVICE_VALUE=eyJrxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
