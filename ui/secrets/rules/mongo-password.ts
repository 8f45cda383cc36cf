import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["mongo-password", "mongo(?:sh|dump|restore|import|export|stat|top)?", "-p|--password", "blank", ["mongo"]]),
  {
    found: ["mo" + "ngosh --username admin --password HygG3qiz3xpc db"],
    notFound: ["mo" + "ngosh --username admin --password ${SECRET_VALUE} db"],
  },
);
