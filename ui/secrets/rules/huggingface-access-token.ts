import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("huggingface-access-token", "Hugging Face Access Token", `\\b(?:hf_|api_org_)[A-Za-z]{34}${END}`, ["hf_", "api_org_"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=hf_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
