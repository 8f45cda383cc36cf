import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape(
    "gitlab-token",
    "GitLab Token",
    `\\bgl(?:cbt-[0-9a-zA-Z]{1,5}_[\\w-]{20}|dt-[\\w-]{20}|ffct-[\\w-]{20}|ft-[\\w-]{20}|imt-[\\w-]{25}|agent-[\\w-]{50}|oas-[\\w-]{64}|ptt-[a-f0-9]{40}|rt-[\\w-]{20,}|soat-[\\w-]{20})`,
    ["glcbt-", "gldt-", "glffct-", "glft-", "glimt-", "glagent-", "gloas-", "glptt-", "glrt-", "glsoat-"],
  ),
  {
    found: ["SE" + "RVICE_VALUE=gldt-URxm4W4mOJDmkEihCejV"],
    notFound: ["SE" + "RVICE_VALUE=gldt-xxxxxxxxxxxxxxxxxxxx"],
  },
);
