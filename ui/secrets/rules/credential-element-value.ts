import { secretKind } from "../secretKind";
import { CREDENTIAL_WORD, QUOTED_VALUE, binding } from "../credentialBinding";

export default secretKind(
  binding(
    "credential-element-value",
    "Credential in an Element's Value",
    // <Password value="…"/>, <apiKey value="…" />.
    `<(?<name>[\\w.:-]*${CREDENTIAL_WORD}[\\w.:-]*)\\s+(?:[\\w:-]+\\s*=\\s*["'][^"'<>]*["']\\s+)*value\\s*=\\s*${QUOTED_VALUE}`,
    "A credential-like element with a value attribute",
  ),
  {
    found: ["<P" + "assword value=\"FabxCwfBiryw\"/>"],
    notFound: ["<P" + "assword value=\"${SECRET_VALUE}\"/>"],
  },
);
