import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("intra42-client-secret", "Intra42 Client Secret", `\\bs-s4t2(?:ud|af)-[a-f0-9]{64}${END}`, ["s-s4t2"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=s-s4t2ud-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
