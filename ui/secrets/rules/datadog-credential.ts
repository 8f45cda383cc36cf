import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["datadog", "Datadog", ["datadog", "dd_api_key", "dd_app_key"], "[a-z0-9]{32}|[a-z0-9]{40}"]),
  {
    found: ["da" + "tadog_app: shjegiqo85506uelikr7n5oxm3e8x9dgtsaczbgy"],
    notFound: ["da" + "tadog_app: ${SECRET_VALUE}"],
  },
);
