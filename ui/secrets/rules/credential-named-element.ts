import { secretKind } from "../secretKind";
import { CREDENTIAL_WORD, binding } from "../credentialBinding";

export default secretKind(
  binding(
    "credential-named-element",
    "Credential in a Named Element",
    // Android's <string name="api_secret">…</string>, <entry key="token">…</entry>.
    `\\b(?:name|key)\\s*=\\s*(?<nq>["'])(?<name>[^"'<>]*${CREDENTIAL_WORD}[^"'<>]*)\\k<nq>[^<>]*>(?<bare>[^<>\\s][^<>]*?)<`,
    "A credential-like element name with its text",
  ),
  {
    found: ["<s" + "tring name=\"api_secret\">uDCGB6iH8Ac946xgyuDuBtax</string>"],
    notFound: ["<s" + "tring name=\"api_secret\">${SECRET_VALUE}</string>"],
  },
);
