import { secretKind } from "../secretKind";
import { decodeBase64, isKeyContainer } from "../secretShapes";

export default secretKind(
  {
    id: "base64-key-container",
    name: "Base64-Encoded Private Key",
    // DER begins "MI", "MH" or "MG" in base64; an OpenSSH key "b3BlbnNzaC1rZXktdjE".
    regex: /(?<![A-Za-z0-9+/])(?:M[IHG]|b3BlbnNzaC1rZXktdjE)[A-Za-z0-9+/]{30,}={0,2}(?![A-Za-z0-9+/=])/g,
    description: "Base64 text that decodes to a private key or a PKCS #12 file",
    hints: ["mi", "mh", "mg", "b3blbnnzac1rzxktdje"],
    broad: true,
    accept: (match) => {
      // The container's kind is in its first bytes; a file's whole base64 can run to megabytes.
      const bytes = decodeBase64(match.slice(0, 64));
      return bytes !== null && isKeyContainer(bytes);
    },
  },
  {
    found: ["  " + "tls: MIIEpAIBAAKCAQEAcmNxemllY3JxcHlidmJna2VlY3FtaHZpbWxlZWNrcW11dXFt"],
    notFound: ["  " + "tls: ${SECRET_VALUE}"],
  },
);
