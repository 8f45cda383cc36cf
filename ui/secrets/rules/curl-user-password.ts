import { secretKind } from "../secretKind";
import { USER_PASSWORD_VALUE, commandPassword } from "../credentialBinding";

export default secretKind(
  commandPassword(
    "curl-user-password",
    // curl -u user:…, -uuser:…, --user=user:…, curl --user "user:…", -u 'user:…', wget --http-user.
    `\\b(?:curl|wget)\\b[^|;&]*?\\s(?:-u|--user|-U|--proxy-user|--http-user)(?:\\s+|=|(?=[^\\s-]))${USER_PASSWORD_VALUE}`,
    ["curl", "wget"],
  ),
  {
    found: ["cu" + "rl -u deploy:b4ekxjhwphHF https://api.example.com/"],
    notFound: ["cu" + "rl -u deploy:${SECRET_VALUE} https://api.example.com/"],
  },
);
