import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("openai-api-key", "OpenAI API Key", /(?<![A-Za-z0-9])sk-(?!ant-)[A-Za-z0-9_-]{20,}/g, "OpenAI API Key", ["sk-"]),
  {
    found: ["k=" + "sk-proj2hD5ZnQfEVyt1kFZGQjD"],
    notFound: ["ta" + "sk-biuyoxeumgdmsumlpfuyi"],
  },
);
