import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["smbclient-password", "smbclient|rpcclient|smbmap", "-U\\s*[^\\s%]+%|--user=[^\\s%]+%", "joined", ["smbclient", "rpcclient", "smbmap"]]),
  {
    found: ["sm" + "bclient //srv/share -U deploy%FF8gBbdzseGE"],
    notFound: ["sm" + "bclient //srv/share -U deploy%${SECRET_VALUE}"],
  },
);
