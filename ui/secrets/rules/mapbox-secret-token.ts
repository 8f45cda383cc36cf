import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("mapbox-secret-token", "Mapbox Secret Token", `\\bsk\\.eyJ[A-Za-z0-9_-]{20,}\\.[A-Za-z0-9_-]{20,}`, ["sk.eyj"]),
  {
    found: ["SE" + "RVICE_VALUE=sk.eyJURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEs.URxm4W4mOJDmkEihCejVzr"],
    notFound: ["SE" + "RVICE_VALUE=sk.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxxx"],
  },
);
