import { secretKind } from "../secretKind";
import { BARE_VALUE, ESCAPED_QUOTED_VALUE, HINTS, INNER_LITERAL_MACRO, NAME, QUOTED_VALUE, WRAPPER, YAML_TAG, binding } from "../credentialBinding";

/** What opens a string literal: its quote, after a prefix some languages give it. */
const BEFORE_STRING = `(?=\\s*(?:@|\\$|u8|[rRbBuUfFL]{1,2})?["'\`])`;
/** A declaration's type between the name and "=": Rust's ": &str", TypeScript's ": string", Kotlin's ": String?"; a string's value only. */
const TYPED = `:\\s*&?(?:'[a-z]+\\s+)?[A-Za-z_][\\w:.<>\\[\\]]*\\??\\s*=(?![=~>])${BEFORE_STRING}`;

export default secretKind(
  binding(
    "credential-assignment",
    "Credential Assignment",
    // name = value, name: value, name := value, name => value, "name": "value", name="value" (an XML attribute),
    // ;Password=value; (a connection string), ?token=value& (a query), os.environ["DB_PASSWORD"] = "…",
    // \"password\":\"…\" (JSON held in a string), R's password <- "…", Jsonnet's password:: "…", prose's
    // "the password is …"; a quoted value may be wrapped in a
    // conversion, a constructor or a literal's macro: ConvertTo-SecureString "…", SecretStr("…"), new Password("…"),
    // TEXT("…"), FString(TEXT("…")); a declaration's type may stand before "=": const password: &str = "…", Go's var token string = "…".
    `(?<![\\w$@])(?<nq>\\\\?["'\`]|)(?<name>${NAME})\\k<nq>\\]?(?<op>\\s*(?:${TYPED}|:=|=>|\\?=|\\|\\|=|=(?![=~>])|:(?![:/])|:{2,3}(?=\\s*["'])|<<?-(?!-))\\s*|\\s+(?:string|\\[\\]byte)\\s*=${BEFORE_STRING}\\s*|\\s+(?:is|was)\\s+)` +
      `(?:${WRAPPER}${INNER_LITERAL_MACRO}${QUOTED_VALUE}|${ESCAPED_QUOTED_VALUE}|${YAML_TAG}${BARE_VALUE})`,
    "A credential-like name bound to a value",
    HINTS,
    false,
  ),
  {
    found: ["SE" + "SSION_TOKEN=D9Hw4rE294b4", "  " + "\"accessToken\": \"tkeugeh3a6firCeD8n93CEH2\","],
    notFound: ["SE" + "SSION_TOKEN=${SECRET_VALUE}"],
  },
);
