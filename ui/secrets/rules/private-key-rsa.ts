import { secretKind } from "../secretKind";
import { KEY_BLOCK, rule } from "../namedRuleParts";

export default secretKind(
  rule("private-key-rsa", "RSA Private Key", /-----BEGIN RSA PRIVATE KEY-----/gi, "RSA Private Key header detected", ["-----begin rsa"], KEY_BLOCK),
  {
    found: ["--" + "---BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["--" + "---BEGIN RSA PUBLIC KEY-----"],
  },
);
