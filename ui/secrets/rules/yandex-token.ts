import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("yandex-token", "Yandex Token or API Key", `\\b(?:t1\\.[A-Z0-9a-z_-]+=*\\.[A-Z0-9a-z_-]{86}=*|AQVN[A-Za-z0-9_-]{35,38})`, ["t1.", "aqvn"]),
  {
    found: ["SE" + "RVICE_VALUE=AQVNURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSq"],
    notFound: ["SE" + "RVICE_VALUE=AQVNxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
