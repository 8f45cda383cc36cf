import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["zendesk", "Zendesk", ["zendesk"], "[a-z0-9]{40}"]),
  {
    found: ["ZE" + "NDESK => 'shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy'"],
    notFound: ["ZE" + "NDESK => '${SECRET_VALUE}'"],
  },
);
