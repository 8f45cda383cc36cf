import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("azure-storage-account-key", "Azure Storage Account Key", `AccountKey=[A-Za-z0-9+/]{86}==`, ["accountkey="], true),
  {
    found: ["SE" + "RVICE_VALUE=AccountKey=iDBAeEwu+Db6YgwbAS1J1fKnkJg+jzXmD6g+BJa4puvsNGEkyTl6nww9OrOPCQht4sxKmreav1OMeBMMsYUgTK=="],
    notFound: ["SE" + "RVICE_VALUE=AccountKey=xxxxxxxx+xxxxxxxxxxxxxxxxxx+xxxxxxx+xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx=="],
  },
);
