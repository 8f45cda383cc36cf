import { secretKind } from "../secretKind";
import { BARE_VALUE, NAME, QUOTED_VALUE, binding } from "../credentialBinding";

/** A word that ends a sentence: the name and its value are prose ("… the password combination."). */
const ENDS_SENTENCE = /^[a-z]+[.!?:]$/;

const netrc = binding(
  "credential-netrc",
  "Credential After Its Name",
  // A name and its value separated by blanks: .netrc's "password value", Dockerfile's "ENV DB_PASSWORD value",
  // redis.conf's "requirepass value", a command's "--client-secret value", SQL's "PASSWORD '…'".
  // The name starts its line (after ENV, ARG, export, set, #define) or is a command's flag; only a password's own
  // keyword stands anywhere, as in netrc's one-line form, so that prose ("no secret here") is left alone.
  `(?<![\\w$@.])(?:(?<=^\\s*(?:(?:env|arg|export|set|setenv|#\\s*define)\\s+)?)|(?<=(?:^|\\s)--?)|(?=(?:password|passwd|passphrase)\\b))` +
    `(?<name>${NAME})[ \\t]+(?![=:])(?:${QUOTED_VALUE}|${BARE_VALUE})` +
    // Prose goes on after its words; a value ends its line, or stands before a comment, a flag or netrc's next keyword.
    `(?=\\s*$|(?<=["'\`])\\s*[;,)]\\s*$|\\s+(?:#|//|--?\\w|\\\\$|&&|\\|)|\\s+(?:machine|login|account|password|passwd|port|default|macdef)\\s)`,
  "A credential-like name and its value, separated by blanks",
);

export default secretKind(
  { ...netrc, accept: (match, parts) => !ENDS_SENTENCE.test(netrc.secretOf?.(parts) ?? "") && netrc.accept!(match, parts) },
  {
    found: ["ma" + "chine api.example.com login deploy password 7no4csrG833D"],
    notFound: ["Each user picks a password combination.", "ma" + "chine api.example.com login deploy password ${SECRET_VALUE}"],
  },
);
