import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("private-key-putty", "PuTTY Private Key", /PuTTY-User-Key-File-[0-9]+: \S+/g, "PuTTY Private Key file detected", ["PuTTY-User-Key-File-"], { multiLine: true }),
  {
    found: ["Pu" + "TTY-User-Key-File-3: ssh-ed25519\nMIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4"],
    notFound: ["Pu" + "TTY-User-Key-File"],
  },
);
