import { secretKind } from "../secretKind";
import { connectionString, rule } from "../namedRuleParts";

export default secretKind(
  rule("mysql-uri", "MySQL Connection String", connectionString("mysql"), "MySQL connection string with credentials", ["mysql://"]),
  {
    found: ["my" + "sql://root:toor@localhost:3306"],
    notFound: ["my" + "sql://localhost:3306"],
  },
);
