import { secretKind } from "../secretKind";
import { connectionString, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "postgres-uri",
    "PostgreSQL Connection String",
    connectionString("postgres|postgresql"),
    "PostgreSQL connection string with credentials",
    ["postgres://", "postgresql://"],
  ),
  {
    found: ["po" + "stgres://admin:pa55word@db.example.com/app"],
    notFound: ["po" + "stgres://db.example.com/app"],
  },
);
