import { secretKind } from "../secretKind";
import { FIRST_ARGUMENT, QUOTED_VALUE, acceptPassword, binding } from "../credentialBinding";

export default secretKind(
  {
    ...binding(
      "credential-call-pair",
      "Credentials Passed as a Pair",
      // new NetworkCredential("user", "…"), HTTPBasicAuth("user", "…"), ftp.login(user, "…"), auth=("user", "…").
      `(?<![\\w$])(?<name>(?:[A-Za-z_$][\\w$.:]*?)?(?:auth|login|logon|signin|credential|cred|password|passwd)[\\w$]*)\\s*=?\\s*\\(\\s*` +
        `${FIRST_ARGUMENT}\\s*,\\s*${QUOTED_VALUE}`,
      "A user name and password passed together",
      ["auth", "login", "logon", "signin", "cred", "passw"],
    ),
    accept: acceptPassword,
  },
  {
    found: ["va" + "r c = new NetworkCredential(\"deploy\", \"CEsD2jC7reo2\");"],
    notFound: ["va" + "r c = new NetworkCredential(\"deploy\", Environment.GetEnvironmentVariable(\"SMTP_PASS\"));"],
  },
);
