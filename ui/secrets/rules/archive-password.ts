import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["archive-password", "7za?|7zr", "-p", "joined", ["7z"]]),
  {
    found: ["7z" + " x -pymihsqGEct7r backup.7z"],
    notFound: ["7z" + " x -${SECRET_VALUE} backup.7z"],
  },
);
