import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("aws-bedrock-api-key", "Amazon Bedrock API Key", `\\bABSK[A-Za-z0-9+/]{109,269}={0,2}|bedrock-api-key-YmVkcm9jay5hbWF6b25hd3MuY29t[A-Za-z0-9+/=]*`, ["absk", "bedrock-api-key-"]),
  {
    found: ["SE" + "RVICE_VALUE=ABSKiDBAeEwu+Db6YgwbAS1J1fKnkJg+jzXmD6g+BJa4puvsNGEkyTl6nww9OrOPCQht4sxKmreav1OMeBMMsYUgTKyOggzjEHFTRLzC9oyiql4fgxqHJ+We6wr8"],
    notFound: ["SE" + "RVICE_VALUE=ABSKxxxxxxxx+xxxxxxxxxxxxxxxxxx+xxxxxxx+xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx+xxxxxx"],
  },
);
