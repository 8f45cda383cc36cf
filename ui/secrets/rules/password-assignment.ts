import { secretKind } from "../secretKind";
import { KEY_CLOSE, LINE_END, OPERATOR, boundSecret, boundValueJudged, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "password-assignment",
    "Hardcoded Password",
    new RegExp(
      `(?:password|passwd|pwd|secret)(?:[_.-]?key)?${KEY_CLOSE}${OPERATOR}` +
        `(?:"(?<pq>[^"\\n]{8,})"|'(?<pq2>[^'\\n]{8,})'|\`(?<pq3>[^\`\\n]{8,})\`|(?![<{$]|process\\.|os\\.environ)(?<pb>[^\\s"'\`();,]{8,})${LINE_END})`,
      "gi",
    ),
    "Hardcoded password assignment",
    ["passw", "pwd", "secret"],
    { caseInsensitive: true, broad: true, accept: boundValueJudged, secretOf: boundSecret },
  ),
  {
    found: ["pa" + "ssword = \"correct horse\""],
    notFound: ["pa" + "ssword = process.env.DB_PASSWORD"],
  },
);
