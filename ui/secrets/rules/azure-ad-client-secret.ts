import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("azure-ad-client-secret", "Azure AD Client Secret", `(?<![A-Za-z0-9_~.])[A-Za-z0-9_~.]{3}\\dQ~[A-Za-z0-9_~.-]{31,34}(?![A-Za-z0-9_~.-])`, ["q~"]),
  {
    found: ["SE" + "RVICE_VALUE=URx8Q~URxm4W4mOJDmkEihCejVzraLMrw2j1JG"],
    notFound: ["SE" + "RVICE_VALUE=URx8Q~xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
