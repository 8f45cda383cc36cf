import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("jwt-token", "JSON Web Token", /eyJ[A-Za-z0-9_-]+\.eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*/g, "JSON Web Token", ["eyJ"]),
  {
    found: ["ey" + "JhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig_nature", "token = \"ey" + "JhbGciOiJub25lIn0.eyJzdWIiOiJ0ZXN0LXVzZXIifQ.\";"],
    notFound: ["ey" + "JhbGciOiJIUzI1NiJ9.abc.def"],
  },
);
