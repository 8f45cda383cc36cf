import { secretKind } from "../secretKind";
import { CREDENTIAL_WORD, QUOTED_VALUE, binding } from "../credentialBinding";

export default secretKind(
  binding(
    "credential-setter",
    "Credential Passed to a Setter",
    // setPassword("…"), .withToken('…'), apiKey("…").
    `(?<![\\w$])(?<name>[A-Za-z_$][\\w$]*${CREDENTIAL_WORD}[\\w$]*|${CREDENTIAL_WORD}[\\w$]*)\\s*\\(\\s*${QUOTED_VALUE}\\s*\\)`,
    "A credential passed to a function named for it",
  ),
  {
    found: ["co" + "nfig.setPassword(\"7CqF98wcxsk7\");"],
    notFound: ["co" + "nfig.setPassword(\"${SECRET_VALUE}\");"],
  },
);
