import { secretKind } from "../secretKind";
import { decodesToPrivateKey, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "private-key-base64",
    "Base64-Encoded Private Key",
    // "-----BEGIN" in base64, as a Kubernetes secret holds a PEM file; the text decodes to a private key's BEGIN line.
    /LS0tLS1CRUdJTi[A-Za-z0-9+/]*={0,2}/g,
    "Base64-encoded PEM private key",
    ["LS0tLS1CRUdJTi"],
    { accept: decodesToPrivateKey },
  ),
  {
    found: ["  " + "tls.key: LS0tLS1CRUdJTiBSU0EgUFJJVkFURSBLRVktLS0tLQpNSUlFb3cK"],
    notFound: ["  " + "tls.crt: LS0tLS1CRUdJTiBDRVJUSUZJQ0FURS0tLS0tCk1JSUVvdwo="],
  },
);
