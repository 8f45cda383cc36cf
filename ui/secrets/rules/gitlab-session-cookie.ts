import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("gitlab-session-cookie", "GitLab Session Cookie", `_gitlab_session=[0-9a-z]{32}`, ["_gitlab_session="]),
  {
    found: ["SE" + "RVICE_VALUE=_gitlab_session=shjegiqo85506uelikr7n5oxm3e8x9dg"],
    notFound: ["SE" + "RVICE_VALUE=_gitlab_xxxxxxx=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
