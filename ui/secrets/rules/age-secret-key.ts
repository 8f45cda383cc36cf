import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("age-secret-key", "Age Secret Key", `AGE-SECRET-KEY-1[QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L]{58}`, ["age-secret-key-1"]),
  {
    found: ["SE" + "RVICE_VALUE=AGE-SECRET-KEY-1ZRPQ7YSW7RM6CQSMQJ4F4L28YFQ7RNHXR6Q7PF6CFW0VDXYYJN968SSAWT"],
    notFound: ["SE" + "RVICE_VALUE=AGE-xxxxxx-xxx-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
