import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("flutterwave-secret-key", "Flutterwave Secret Key", `FLWSECK(?:_TEST)?-[A-Za-z0-9]{12,32}(?:-X)?`, ["flwseck"]),
  {
    found: ["SE" + "RVICE_VALUE=FLWSECK_TEST-2310e40ee3ba800b02595fa7490e3376-X"],
    notFound: ["SE" + "RVICE_VALUE=FLWSECK_xxxx-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx-x"],
  },
);
