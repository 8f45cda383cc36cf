import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["ldap-password", "ldap(?:search|add|modify|delete|passwd|whoami|compare|modrdn)", "-w", "blank", ["ldap"]]),
  {
    found: ["ld" + "apsearch -x -D cn=admin -w HzumDeb4zmDx -b dc=example"],
    notFound: ["ld" + "apsearch -x -D cn=admin -w ${SECRET_VALUE} -b dc=example"],
  },
);
