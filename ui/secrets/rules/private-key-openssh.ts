import { secretKind } from "../secretKind";
import { KEY_BLOCK, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "private-key-openssh",
    "OpenSSH Private Key",
    /-----BEGIN OPENSSH PRIVATE KEY-----/gi,
    "OpenSSH Private Key header detected",
    ["-----begin openssh"],
    KEY_BLOCK,
  ),
  {
    found: ["--" + "---BEGIN OPENSSH PRIVATE KEY-----\nMIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["--" + "---BEGIN OPENSSH KEY-----"],
  },
);
