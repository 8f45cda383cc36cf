import { secretKind } from "../secretKind";
import { CREDENTIAL_WORD, binding } from "../credentialBinding";

export default secretKind(
  binding(
    "credential-xml-element",
    "Credential in XML Element",
    `<(?<name>[\\w.:-]*${CREDENTIAL_WORD}[\\w.:-]*)(?:\\s[^>]*)?>(?<bare>[^<>\\s][^<>]*?)</\\k<name>\\s*>`,
    "A credential-like XML element with a value",
  ),
  {
    found: ["<p" + "assword>m2azHjCmyzox</password>"],
    notFound: ["<p" + "assword>${SECRET_VALUE}</password>"],
  },
);
