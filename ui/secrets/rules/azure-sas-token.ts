import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("azure-sas-token", "Azure Shared Access Signature", `[?&]sig=[A-Za-z0-9%+/]{40,}(?:%3D|=){0,2}`, ["sig="]),
  {
    found: ["SE" + "RVICE_VALUE=https://a.blob.core.windows.net/c?sv=2022-11-02&sig=URxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO%3D"],
    notFound: ["SE" + "RVICE_VALUE=https://x.xxxx.xxxx.xxxxxxx.xxx/x?xx=xxxx-xx-xx&xxx=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx%xx"],
  },
);
