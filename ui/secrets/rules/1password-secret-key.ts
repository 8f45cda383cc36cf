import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("1password-secret-key", "1Password Secret Key", `\\bA3-[A-Z0-9]{6}-(?:[A-Z0-9]{11}|[A-Z0-9]{6}-[A-Z0-9]{5})-[A-Z0-9]{5}-[A-Z0-9]{5}-[A-Z0-9]{5}\\b`, ["a3-"]),
  {
    found: ["SE" + "RVICE_VALUE=A3-SHJEGI-SHJEGIQO855-SHJEG-GF68L-KWNCW"],
    notFound: ["SE" + "RVICE_VALUE=A3-xxxxxx-xxxxxxxxxxx-xxxxx-xxxxx-xxxxx"],
  },
);
