import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["jfrog", "JFrog", ["jfrog", "artifactory", "bintray", "xray"], "[a-z0-9]{64}|[a-z0-9]{73}"]),
  {
    found: ["JF" + "ROG_API_KEY = \"bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgvbm4ktyzv3b68f7\""],
    notFound: ["JF" + "ROG_API_KEY = \"${SECRET_VALUE}\""],
  },
);
