import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["launchdarkly", "LaunchDarkly", ["launchdarkly"], "[a-z0-9=_-]{40}"]),
  {
    found: ["LA" + "UNCHDARKLY_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0g\""],
    notFound: ["LA" + "UNCHDARKLY_API_KEY = \"${SECRET_VALUE}\""],
  },
);
