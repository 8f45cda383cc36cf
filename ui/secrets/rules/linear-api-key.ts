import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("linear-api-key", "Linear API Key", `lin_api_[A-Za-z0-9]{40}`, ["lin_api_"]),
  {
    found: ["SE" + "RVICE_VALUE=lin_api_URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEs"],
    notFound: ["SE" + "RVICE_VALUE=lin_xxx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
