import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("slack-legacy-token", "Slack Token", `\\bxox[abeoprs]-(?=[0-9A-Za-z-]*[0-9])[0-9A-Za-z-]{10,}`, ["xox"]),
  {
    found: ["SE" + "RVICE_VALUE=xoxa-2-URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEs"],
    notFound: ["SE" + "RVICE_VALUE=xoxa-x-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
