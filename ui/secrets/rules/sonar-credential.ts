import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["sonar", "SonarQube", ["sonar"], "[a-z0-9=_-]{40}"]),
  {
    found: ["SO" + "NAR_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0g\""],
    notFound: ["SO" + "NAR_API_KEY = \"${SECRET_VALUE}\""],
  },
);
