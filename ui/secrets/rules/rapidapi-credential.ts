import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["rapidapi", "RapidAPI", ["rapidapi"], "[a-z0-9_-]{50}"]),
  {
    found: ["RA" + "PIDAPI_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgv\""],
    notFound: ["RA" + "PIDAPI_API_KEY = \"${SECRET_VALUE}\""],
  },
);
