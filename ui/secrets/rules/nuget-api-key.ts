import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("nuget-api-key", "NuGet API Key", `\\boy2[a-z0-9]{43}${END}`, ["oy2"]),
  {
    found: ["SE" + "RVICE_VALUE=oy2shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy34t"],
    notFound: ["SE" + "RVICE_VALUE=oy2sxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
