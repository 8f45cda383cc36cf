import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["zip-password", "zip|unzip|zipcloak", "-P|--password", "blank", ["zip"]]),
  {
    found: ["zi" + "p -P n72u73h2zF85 backup.zip notes.txt"],
    notFound: ["zi" + "p -P ${SECRET_VALUE} backup.zip notes.txt"],
  },
);
