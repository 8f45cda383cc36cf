import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("sendinblue-api-token", "Brevo (Sendinblue) API Key", `\\bxkeysib-[a-f0-9]{64}-[A-Za-z0-9]{16}${END}`, ["xkeysib-"]),
  {
    found: ["SE" + "RVICE_VALUE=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"],
    notFound: ["SE" + "RVICE_VALUE=xkeysib-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx-xxxxxxxxxxxxxxxx"],
  },
);
