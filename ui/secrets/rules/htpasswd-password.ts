import { secretKind } from "../secretKind";
import { BARE_VALUE, QUOTED_VALUE, commandPassword } from "../credentialBinding";

export default secretKind(
  commandPassword(
    "htpasswd-password",
    // htpasswd -b [-c] file user password: the password is the argument after the user.
    `\\bhtpasswd\\s+(?:-\\w+\\s+)*-\\w*b\\w*\\s+(?:-\\w+\\s+)*\\S+\\s+\\S+\\s+(?:${QUOTED_VALUE}|${BARE_VALUE})`,
    ["htpasswd"],
  ),
  {
    found: ["ht" + "passwd -b -c .htpasswd deploy owa2mgaiHfBf"],
    notFound: ["ht" + "passwd -b -c .htpasswd deploy ${SECRET_VALUE}"],
  },
);
