import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("azure-shared-access-key", "Azure Shared Access Key", `SharedAccessKey=[A-Za-z0-9+/]{42,44}=?`, ["sharedaccesskey="], true),
  {
    found: ["SE" + "RVICE_VALUE=SharedAccessKey=iDBAeEwu+Db6YgwbAS1J1fKnkJg+jzXmD6g+BJa4puv="],
    notFound: ["SE" + "RVICE_VALUE=SharedAccessKey=xxxxxxxx+xxxxxxxxxxxxxxxxxx+xxxxxxx+xxxxxxx="],
  },
);
