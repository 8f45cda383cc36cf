import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("planetscale-token", "PlanetScale Token or Password", `\\bpscale_(?:tkn|oauth|pw)_[\\w=.-]{32,64}`, ["pscale_"]),
  {
    found: ["SE" + "RVICE_VALUE=pscale_tkn_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVAL"],
    notFound: ["SE" + "RVICE_VALUE=pscale_xxx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
