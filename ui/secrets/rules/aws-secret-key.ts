import { secretKind } from "../secretKind";
import { BASE64_CLASS, mixedBeforePadding, rule } from "../namedRuleParts";
import { readsAsPath } from "../valueShape";

export default secretKind(
  rule(
    "aws-secret-key",
    "AWS Secret Access Key",
    // An "=" directly before the value is the assignment (.env, shell), never its first character;
    // "_" or "-" next to the run makes it part of a longer token ("sgp_local_…").
    new RegExp(`(?<![A-Za-z0-9/+_-])(?!=)[${BASE64_CLASS}]{40}(?![${BASE64_CLASS}_-])`, "g"),
    "Potential AWS Secret Key (40-char base64)",
    [],
    // AWS's secrets are base64: a run of hex digits alone is a digest written in mixed case.
    { accept: (match) => mixedBeforePadding(match) && !readsAsPath(match) && !/^[0-9a-fA-F]+$/.test(match), broad: true },
  ),
  {
    found: ["s " + "= 'wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEK3Y'"],
    notFound: ["s " + "= 'ulazryrnyyhwmgepbgyrcwuxefrlnrcqxkchthja'", "ref = 'x_" + "ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrst'"],
  },
);
