import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("alibaba-access-key-id", "Alibaba Cloud AccessKey ID", `\\bLTAI[A-Za-z0-9]{20}${END}`, ["ltai"]),
  {
    found: ["SE" + "RVICE_VALUE=LTAIURxm4W4mOJDmkEihCejV"],
    notFound: ["SE" + "RVICE_VALUE=LTAIxxxxxxxxxxxxxxxxxxxx"],
  },
);
