import { secretKind } from "../secretKind";
import { KEY_BLOCK, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "private-key-ssh2",
    "SSH2 Private Key",
    /---- BEGIN SSH2 (?:ENCRYPTED )?PRIVATE KEY ----/gi,
    "SSH2 Private Key header detected",
    ["---- begin ssh2"],
    KEY_BLOCK,
  ),
  {
    found: ["--" + "-- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nMIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["--" + "-- BEGIN SSH2 PUBLIC KEY ----"],
  },
);
