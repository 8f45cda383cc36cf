import { secretKind } from "../secretKind";
import { KEY_BLOCK, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "private-key-pgp",
    "PGP Private Key",
    /-----BEGIN PGP PRIVATE KEY BLOCK-----/gi,
    "PGP Private Key header detected",
    ["-----begin pgp"],
    KEY_BLOCK,
  ),
  {
    found: ["--" + "---BEGIN PGP PRIVATE KEY BLOCK-----\nMIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["--" + "---BEGIN PGP PUBLIC KEY BLOCK-----"],
  },
);
