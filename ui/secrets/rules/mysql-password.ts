import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["mysql-password", "mysql(?:dump|admin|import|show|check)?|mariadb(?:-dump|-admin)?", "-p", "joined", ["mysql", "mariadb"]]),
  {
    found: ["my" + "sql -u root -phDF4tyxgiCtw app"],
    notFound: ["my" + "sql -u root -${SECRET_VALUE} app"],
  },
);
