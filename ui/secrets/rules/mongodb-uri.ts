import { secretKind } from "../secretKind";
import { connectionString, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "mongodb-uri",
    "MongoDB Connection String",
    connectionString("mongodb|mongodb\\+srv"),
    "MongoDB connection string with credentials",
    ["mongodb://", "mongodb+srv://"],
  ),
  {
    found: ["mo" + "ngodb+srv://u:p@cluster0.example.net"],
    notFound: ["mo" + "ngodb://cluster0.example.net"],
  },
);
