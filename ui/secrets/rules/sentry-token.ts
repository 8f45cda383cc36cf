import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("sentry-token", "Sentry Token", `\\b(?:sntryu_[a-f0-9]{64}|sntrys_eyJ[A-Za-z0-9+/=_]{50,})`, ["sntryu_", "sntrys_"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=sntryu_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
