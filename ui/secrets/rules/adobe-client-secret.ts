import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("adobe-client-secret", "Adobe Client Secret", `\\bp8e-[A-Za-z0-9]{32}${END}`, ["p8e-"]),
  {
    found: ["SE" + "RVICE_VALUE=p8e-URxm4W4mOJDmkEihCejVzraLMrw2j1JG"],
    notFound: ["SE" + "RVICE_VALUE=p8e-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
