import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("groq-api-key", "Groq API Key", `\\bgsk_[A-Za-z0-9]{52}${END}`, ["gsk_"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=gsk_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
