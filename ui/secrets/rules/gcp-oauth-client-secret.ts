import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("gcp-oauth-client-secret", "Google OAuth Client Secret", `\\bGOCSPX-[A-Za-z0-9_-]{28}${END}`, ["gocspx-"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=GOCSPX-xxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
