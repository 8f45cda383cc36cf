import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("contentful-pat", "Contentful Personal Access Token", `\\bCFPAT-[A-Za-z0-9_-]{43}`, ["cfpat-"]),
  {
    found: ["SE" + "RVICE_VALUE=CFPAT-URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVAL"],
    notFound: ["SE" + "RVICE_VALUE=CFPAT-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
