import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("maxmind-license-key", "MaxMind License Key", `\\b[A-Za-z0-9]{6}_[A-Za-z0-9]{29}_mmk\\b`, ["_mmk"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=URxm4W_xxxxxxxxxxxxxxxxxxxxxxxxxxxxx_xxx"],
  },
);
