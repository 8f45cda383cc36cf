import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("langsmith-api-key", "LangSmith API Key", `\\blsv2_(?:pt|sk)_[a-f0-9]{32}_[a-f0-9]{10}${END}`, ["lsv2_"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=lsv2_xx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx_xxxxxxxxxx"],
  },
);
