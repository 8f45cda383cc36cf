import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("new-relic-key", "New Relic Key", `\\bNR(?:AK-[A-Z0-9]{27}|JS-[a-f0-9]{19}|II-[A-Za-z0-9-]{32})${END}`, ["nrak-", "nrjs-", "nrii-"]),
  {
    found: ["SE" + "RVICE_VALUE=NRAK-SHJEGIQO85506UELIKR7N5OXM3E"],
    notFound: ["SE" + "RVICE_VALUE=NRAK-xxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
