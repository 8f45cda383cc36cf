import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("anthropic-api-key", "Anthropic API Key", /(?<![A-Za-z0-9])sk-ant-[A-Za-z0-9_-]{20,}/g, "Anthropic (Claude) API Key", ["sk-ant-"]),
  {
    found: ["k=" + "sk-ant-api03abcdefghijklmnopqrst"],
    notFound: ["xs" + "k-ant-api03abc"],
  },
);
