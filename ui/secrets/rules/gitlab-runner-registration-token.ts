import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("gitlab-runner-registration-token", "GitLab Runner Registration Token", `GR1348941[\\w-]{20}`, ["gr1348941"]),
  {
    found: ["SE" + "RVICE_VALUE=GR1348941URxm4W4mOJDmkEihCejV"],
    notFound: ["SE" + "RVICE_VALUE=GR13xxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
