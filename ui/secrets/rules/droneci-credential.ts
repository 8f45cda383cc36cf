import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["droneci", "Drone CI", ["droneci"], "[a-z0-9]{32}"]),
  {
    found: ["DR" + "ONECI_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fm\""],
    notFound: ["DR" + "ONECI_API_KEY = \"${SECRET_VALUE}\""],
  },
);
