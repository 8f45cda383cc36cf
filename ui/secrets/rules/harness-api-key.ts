import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("harness-api-key", "Harness Access Token", `\\b(?:pat|sat)\\.[\\w-]{22}\\.[A-Za-z0-9]{24}\\.[A-Za-z0-9]{20}`, ["pat.", "sat."]),
  {
    found: ["SE" + "RVICE_VALUE=pat.URxm4W4mOJDmkEihCejVzr.URxm4W4mOJDmkEihCejVzraL.URxm4W4mOJDmkEihCejV"],
    notFound: ["SE" + "RVICE_VALUE=pat.xxxxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxxxxxxxx"],
  },
);
