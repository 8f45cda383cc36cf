import { secretKind } from "../secretKind";
import { KEY_BLOCK, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "private-key-generic",
    "Private Key",
    /-----BEGIN (?:ENCRYPTED |DSA )?PRIVATE KEY-----/gi,
    "Private Key header detected",
    ["-----begin private", "-----begin encrypted", "-----begin dsa"],
    KEY_BLOCK,
  ),
  {
    found: ["--" + "---BEGIN ENCRYPTED PRIVATE KEY-----\nMIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["--" + "---BEGIN CERTIFICATE-----"],
  },
);
