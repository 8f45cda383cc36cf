import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";

export default secretKind(
  rule("sendgrid-api", "SendGrid API Key", /SG\.[A-Za-z0-9_-]{22}\.[A-Za-z0-9_-]{43}/g, "SendGrid API Key", ["SG."]),
  {
    found: ["SG" + ".hPB7T5lNFycFn2syklaeNy.caV8u1knepmUTheUBbBNq6XJtaUe4Scx0XOZebFeN6v"],
    notFound: ["SG" + ".short.short"],
  },
);
