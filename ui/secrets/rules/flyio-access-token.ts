import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("flyio-access-token", "Fly.io Access Token", `\\b(?:fo1_[\\w-]{43}|fm1[ar]_[A-Za-z0-9+/]{100,}={0,3}|fm2_[A-Za-z0-9+/]{100,}={0,3})`, ["fo1_", "fm1", "fm2_"]),
  {
    found: ["SE" + "RVICE_VALUE=fo1_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVAL"],
    notFound: ["SE" + "RVICE_VALUE=fo1_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
