import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("shopify-token", "Shopify Access Token or Shared Secret", `\\bshp(?:at|ca|pa|ss)_[a-fA-F0-9]{32}${END}`, ["shpat_", "shpca_", "shppa_", "shpss_"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=shpat_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
