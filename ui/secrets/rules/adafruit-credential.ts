import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["adafruit", "Adafruit", ["adafruit"], "[a-z0-9_-]{32}"]),
  {
    found: ["AD" + "AFRUIT_IO = 'shjegiqo85506uelikr7n5oxm3e8x9dg'"],
    notFound: ["AD" + "AFRUIT_IO = '${SECRET_VALUE}'"],
  },
);
