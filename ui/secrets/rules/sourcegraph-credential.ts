import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["sourcegraph", "Sourcegraph", ["sourcegraph"], "[a-f0-9]{40}"]),
  {
    found: ["so" + "urcegraph: 2310E40EE3BA800B02592a20ce160e5b4d71bae7"],
    notFound: ["so" + "urcegraph: ${SECRET_VALUE}"],
  },
);
