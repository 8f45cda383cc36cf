import { secretKind } from "../secretKind";
import { QUOTED_VALUE, commandPassword } from "../credentialBinding";

export default secretKind(
  // A password PowerShell turns into a secure string from plain text.
  commandPassword("powershell-plain-text", `ConvertTo-SecureString\\s+(?:-String\\s+)?${QUOTED_VALUE}\\s+-AsPlainText`, ["asplaintext"]),
  {
    found: ["$p" + " = ConvertTo-SecureString \"bouG8cxF77Gu\" -AsPlainText -Force"],
    notFound: ["$p" + " = ConvertTo-${SECRET_VALUE} \"bouG8cxF77Gu\" -AsPlainText -Force"],
  },
);
