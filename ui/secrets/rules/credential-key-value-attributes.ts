import { secretKind } from "../secretKind";
import { CREDENTIAL_WORD, QUOTED_VALUE, binding } from "../credentialBinding";

export default secretKind(
  binding(
    "credential-key-value-attributes",
    "Credential in Key and Value Attributes",
    // <add key="Password" value="…"/>, <entry name="token" value="…">.
    `\\b(?:key|name)\\s*=\\s*(?<nq>["'])(?<name>[^"'<>]*${CREDENTIAL_WORD}[^"'<>]*)\\k<nq>\\s+value\\s*=\\s*${QUOTED_VALUE}`,
    "A credential-like key attribute with its value attribute",
  ),
  {
    found: ["<a" + "dd key=\"SmtpPassword\" value=\"yBcjG6Af39Cd\" />"],
    notFound: ["<a" + "dd key=\"<your-token>\" value=\"yBcjG6Af39Cd\" />"],
  },
);
