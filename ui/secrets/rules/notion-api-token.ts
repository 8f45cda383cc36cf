import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("notion-api-token", "Notion API Token", `\\b(?:ntn_[0-9]{11}[A-Za-z0-9]{35}|secret_[A-Za-z0-9]{43})${END}`, ["ntn_", "secret_"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=ntn_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
