import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("octopus-deploy-api-key", "Octopus Deploy API Key", `\\bAPI-[A-Z0-9]{26}${END}`, ["api-"]),
  {
    found: ["SE" + "RVICE_VALUE=API-SHJEGIQO85506UELIKR7N5OXM3"],
    notFound: ["SE" + "RVICE_VALUE=API-xxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
