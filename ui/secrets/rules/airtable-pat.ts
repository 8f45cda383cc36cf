import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("airtable-pat", "Airtable Personal Access Token", `\\bpat[A-Za-z0-9]{14}\\.[a-f0-9]{64}\\b`, ["pat"]),
  {
    found: ["SE" + "RVICE_VALUE=patURxm4W4mOJDmkE.2310e40ee3ba800b02595fa7490e33763a0e19a89efcd644235a700debef201d"],
    notFound: ["SE" + "RVICE_VALUE=patURxm4W4mOJDmkE.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
