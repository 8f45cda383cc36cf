import { secretKind } from "../secretKind";
import { DIGEST_CONTEXT, MAX_USER_PASSWORD_BASE64, USER_PASSWORD, decodeBase64 } from "../secretShapes";

export default secretKind(
  {
    id: "base64-user-password",
    name: "Base64-Encoded Credentials",
    regex: /(?<![A-Za-z0-9+/=])[A-Za-z0-9+/]{12,}={0,2}(?![A-Za-z0-9+/=])/g,
    description: "Base64 text that decodes to a user name and password",
    hints: [],
    broad: true,
    accept: (match, parts) => {
      // A user name and password are short; a long run (an image, a font) is something else, and so is a data URI's file.
      if (match.length % 4 !== 0 || match.length > MAX_USER_PASSWORD_BASE64) return false;
      if (DIGEST_CONTEXT.test(parts.input.slice(Math.max(0, parts.index - 16), parts.index))) return false;
      const bytes = decodeBase64(match);
      const text = bytes === null ? "" : String.fromCharCode(...bytes);
      // GitHub's node ids are base64 of "04:User185566": a number, a type and a number.
      return USER_PASSWORD.test(text) && !/^\d+:[A-Z][A-Za-z]+\d+$/.test(text);
    },
  },
  {
    found: ["he" + "ader: ZGVwbG95Omh5YnlkdmN0cUZ6ZDdE"],
    notFound: ["he" + "ader: aGVsbG8gZnJvbSB0aGUgYnVpbGQ="],
  },
);
