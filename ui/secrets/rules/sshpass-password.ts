import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["sshpass-password", "sshpass", "-p", "either", ["sshpass"]]),
  {
    found: ["ss" + "hpass -p rhnE75c2DtfD ssh deploy@host"],
    notFound: ["ss" + "hpass -p ${SECRET_VALUE} ssh deploy@host"],
  },
);
