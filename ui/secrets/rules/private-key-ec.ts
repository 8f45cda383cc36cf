import { secretKind } from "../secretKind";
import { KEY_BLOCK, rule } from "../namedRuleParts";

export default secretKind(
  rule("private-key-ec", "EC Private Key", /-----BEGIN EC PRIVATE KEY-----/gi, "EC Private Key header detected", ["-----begin ec"], KEY_BLOCK),
  {
    found: ["--" + "---BEGIN EC PRIVATE KEY-----\nMIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["--" + "---BEGIN EC PARAMETERS-----"],
  },
);
