import { secretKind } from "../secretKind";
import { BARE_VALUE, CREDENTIAL_WORD, QUOTED_VALUE, binding } from "../credentialBinding";

export default secretKind(
  binding(
    "credential-set-command",
    "Credential Set by a Command",
    // A command's "set" that stores a named secret: dotnet user-secrets set "Db:Password" "…",
    // aws configure set aws_secret_access_key …, gh secret set DB_PASSWORD --body "…".
    `(?<![\\w$@.-])set\\s+(?<nq>["']?)(?<name>[\\w.:/-]*?${CREDENTIAL_WORD}[\\w.:/-]*)\\k<nq>\\s+(?:--?(?:body|value|secret-string|data|b)(?:\\s+|=))?` +
      `(?:${QUOTED_VALUE}|${BARE_VALUE})(?=\\s*$|\\s+(?:--?\\w|#|&&|\\||;))`,
    "A credential-like name a command sets to a value",
    ["set"],
  ),
  {
    found: ["do" + 'tnet user-secrets set "Database:Password" "Vq3kP9zLm2Tx"', "aw" + "s configure set aws_secret_access_key k9Fq2LmZx7Rt4WvB", "gh" + ' secret set DB_PASSWORD --body "Rt4WvBk9Fq2L"'],
    notFound: ["gh" + ' secret set DB_PASSWORD --body "$DB_PASSWORD"', "git config --global set credential.helper store"],
  },
);
