import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["atlassian", "Atlassian", ["atlassian", "confluence", "jira"], "[a-z0-9]{24}"]),
  {
    found: ["AT" + "LASSIAN_API_KEY = \"bf1qzszqlnin8yeq95errxll\""],
    notFound: ["AT" + "LASSIAN_API_KEY = \"${SECRET_VALUE}\""],
  },
);
