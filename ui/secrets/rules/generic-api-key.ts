import { secretKind } from "../secretKind";
import { KEY_CLOSE, LINE_END, OPERATOR, boundSecret, boundValueJudged, rule } from "../namedRuleParts";

export default secretKind(
  rule(
    "generic-api-key",
    "Generic API Key",
    new RegExp(
      `(?:api[_-]?key|api[_-]?secret)${KEY_CLOSE}${OPERATOR}(?:(?<q>["'\`])(?<pq>[A-Za-z0-9_-]{20,})\\k<q>|(?<pb>[A-Za-z0-9_-]{20,})${LINE_END})`,
      "gi",
    ),
    "Generic API Key assignment",
    ["apikey", "api_key", "api-key", "apisecret", "api_secret", "api-secret"],
    { caseInsensitive: true, broad: true, accept: boundValueJudged, secretOf: boundSecret },
  ),
  {
    found: ["AP" + "I_KEY = 'dnsslecgz6dkplhf0g16'"],
    notFound: ["ap" + "i_key = 'short'"],
  },
);
