import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("aws-mws-key", "Amazon MWS Auth Token", `amzn\\.mws\\.[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}`, ["amzn.mws."]),
  {
    found: ["SE" + "RVICE_VALUE=amzn.mws.2310e40e-2310-2f8c-210a-2310e40ee3ba"],
    notFound: ["SE" + "RVICE_VALUE=amzn.xxx.xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"],
  },
);
