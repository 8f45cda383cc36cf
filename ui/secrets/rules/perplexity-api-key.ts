import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("perplexity-api-key", "Perplexity API Key", `\\bpplx-[a-zA-Z0-9]{48}${END}`, ["pplx-"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=pplx-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
