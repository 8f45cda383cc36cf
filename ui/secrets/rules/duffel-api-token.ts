import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("duffel-api-token", "Duffel API Token", `duffel_(?:test|live)_[A-Za-z0-9_=-]{43}`, ["duffel_"]),
  {
    found: ["SE" + "RVICE_VALUE=duffel_live_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVAL"],
    notFound: ["SE" + "RVICE_VALUE=duffel_xxxx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
