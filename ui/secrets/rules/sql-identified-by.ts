import { secretKind } from "../secretKind";
import { QUOTED_VALUE, acceptPassword, binding } from "../credentialBinding";

export default secretKind(
  {
    ...binding(
      "sql-identified-by",
      "SQL Password",
      `\\bidentified\\s+by\\s+(?:password\\s+)?${QUOTED_VALUE}`,
      "A database user's password in SQL",
      ["identified"],
    ),
    accept: acceptPassword,
  },
  {
    found: ["CR" + "EATE USER app IDENTIFIED BY '9mCzznnsrzee';"],
    notFound: ["CR" + "EATE USER app IDENTIFIED BY '${SECRET_VALUE}';"],
  },
);
