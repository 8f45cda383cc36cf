import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("supabase-token", "Supabase Token", `\\b(?:sbp_[a-f0-9]{40}|sb_secret_[A-Za-z0-9_-]{20,})${END}`, ["sbp_", "sb_secret_"]),
  {
    found: ["SE" + "RVICE_VALUE=sbp_2310e40ee3ba800b02595fa7490e33763a0e19a8"],
    notFound: ["SE" + "RVICE_VALUE=sbp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
