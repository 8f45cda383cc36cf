import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag([
    "registry-login-password",
    "(?:docker|podman|buildah|skopeo|helm|oc|nerdctl|az)\\b[^|;&]*?\\blogin",
    "-p|--password",
    "blank",
    ["login"],
  ]),
  {
    found: ["do" + "cker login -u deploy -p ui6myigAvBjf registry.example.com"],
    notFound: ["do" + "cker login -u deploy -p ${SECRET_VALUE} registry.example.com"],
  },
);
