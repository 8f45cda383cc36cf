import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("bitbucket-app-password", "Bitbucket App Password", `\\bATBB[A-Za-z0-9_=.-]{28,}${END}`, ["atbb"]),
  {
    found: ["SE" + "RVICE_VALUE=ATBBURxm4W4mOJDmkEihCejVzraLMrw2j1JG"],
    notFound: ["SE" + "RVICE_VALUE=ATBBxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
