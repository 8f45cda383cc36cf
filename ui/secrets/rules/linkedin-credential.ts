import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["linkedin", "LinkedIn", ["linkedin", "linked_in", "linked-in"], "[a-z0-9]{14}|[a-z0-9]{16}"]),
  {
    found: ["LI" + "NKEDIN_API_KEY = \"bf1qzszqlnin8y\""],
    notFound: ["LI" + "NKEDIN_API_KEY = \"${SECRET_VALUE}\""],
  },
);
