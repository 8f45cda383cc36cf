import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("cloudflare-origin-ca-key", "Cloudflare Origin CA Key", `\\bv1\\.0-[a-f0-9]{24}-[a-f0-9]{146}`, ["v1.0-"]),
  {
    found: ["SE" + "RVICE_VALUE=v1.0-2310e40ee3ba800b02595fa7-2310e40ee3ba800b02595fa7490e33763a0e19a89efcd644235a700debef201d8c1a6beaf5ece1ccc8403a2e003347531b32d822a58f01a79e6ea0bc9166b782ea3ef8749b9a902722"],
    notFound: ["SE" + "RVICE_VALUE=v1.x-xxxxxxxxxxxxxxxxxxxxxxxx-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
