import { secretKind } from "../secretKind";
import { decodesToUserPassword } from "../credentialBinding";
import { isPlaceholder, looksRandom } from "../valueShape";

export default secretKind(
  {
    id: "http-authorization",
    name: "HTTP Authorization Credentials",
    // The header in a request, a curl line, a config or a code literal; "Basic" carries base64 of user:password.
    regex:
      /\b(?:proxy-)?authori[sz]ation["']?\s*[:=]\s*["']?\s*(?<scheme>basic|bearer|token|digest|apikey|api-key|sso-key|ssws|oauth|negotiate|ntlm)\s+(?<credential>[A-Za-z0-9._~+/=:-]{8,})/gi,
    description: "Credentials in an HTTP Authorization header",
    hints: ["authoriz", "authoris"],
    caseInsensitive: true,
    secretOf: (parts) => parts.groups?.credential,
    accept: (_m, parts) => {
      const value = parts.groups!.credential;
      if (isPlaceholder(value)) return false;
      return parts.groups!.scheme.toLowerCase() === "basic" ? decodesToUserPassword(value) || looksRandom(value, 12) : looksRandom(value, 12) || value.length >= 20;
    },
  },
  {
    found: ["Au" + "thorization: Bearer URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEs", "Au" + "thorization: Basic ZGVwbG95Omd3aG5vZno1dGl5dDV4"],
    notFound: ["Au" + "thorization: Bearer ${SECRET_VALUE}"],
  },
);
