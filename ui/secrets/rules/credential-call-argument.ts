import { secretKind } from "../secretKind";
import { CREDENTIAL_WORD, QUOTED_VALUE, binding } from "../credentialBinding";

export default secretKind(
  binding(
    "credential-call-argument",
    "Credential in Call Arguments",
    // define('DB_PASSWORD', '…'), os.Setenv("API_TOKEN", "…"), config.put("secret", "…"), ("token", "…") in a tuple.
    `(?<nq>["'\`])(?<name>[\\w.$@-]*${CREDENTIAL_WORD}[\\w.$@-]*)\\k<nq>\\s*,\\s*${QUOTED_VALUE}`,
    "A credential-like name passed with its value",
  ),
  {
    found: ["de" + "fine('DB_PASSWORD', 's8D4qhncud7H');"],
    notFound: ["de" + "fine('DB_PASSWORD', '${SECRET_VALUE}');"],
  },
);
