import { secretKind } from "../secretKind";
import { mixedKeyMaterial, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "private-key-line",
    "Private Key Line",
    // A line that is nothing but key material: the body of a PEM, OpenSSH or PGP key seen without its BEGIN
    // line, also where a hunk header quotes it as the line before the hunk, the read tool numbers it, or a
    // C or Java string literal holds it ("…\n" alone, or followed by "+", "," or ";").
    /^(?:\s*\d+\| ?)?(?:@@ -[0-9,]+ \+[0-9,]+ @@ )?\s*(?:\+\s*)?(?:[bBrRuUL@]{0,2}["'`])?([A-Za-z0-9+/]{56,100}={0,3})(?:\\r)?(?:\\n)?["'`]?\s*(?:[+,;)]\s*)*\\?\s*$/g,
    "Line of private key material",
    [],
    { accept: mixedKeyMaterial },
  ),
  {
    found: ["MI" + "IEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["MI" + "IDdzCCAl+gAwIBAgIJAI8aPFWSEHfksm0BnEQop9NuWw+BySo+dLgWXeCXQyFs"],
  },
);
