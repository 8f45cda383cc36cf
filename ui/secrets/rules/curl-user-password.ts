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
    found: [
      "cu" + "rl -u deploy:b4ekxjhwphHF https://api.example.com/",
      "cu" + "rl -X POST --user \"{acd3c08b-74e8-4f44-a2d0-806941e24f46}\":\"{Zq" + "L5kVrX1n8tA2}\" https://api.example.com/v3/translate",
      "cu" + "rl -u \"d2Lk" + "V78zLx!t:\" https://localhost:9200",
    ],
    notFound: ["cu" + "rl -u deploy:${SECRET_VALUE} https://api.example.com/", "cu" + "rl -u \"deployer:\" https://localhost:9200", "cu" + "rl -u \"{username}\":\"{password}\" https://api.example.com/"],
  },
);
