import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "aws-access-key",
    "AWS Access Key ID",
    /(?<![A-Za-z0-9])(?:A3T[A-Z0-9]|AKIA|ASIA|ABIA|ACCA)[0-9A-Z]{16}(?![A-Za-z0-9])/g,
    "AWS Access Key ID",
    ["AKIA", "ASIA", "ABIA", "ACCA", "A3T"],
    // AWS's documentation writes its sample key ids ending in "EXAMPLE".
    { accept: (match) => !match.endsWith("EXAMPLE") },
  ),
  {
    found: ["ke" + "y = AKIA4IVW5VRERKTLPCFK"],
    notFound: ["AK" + "IApkbcfpcsqsukikvo"],
  },
);
