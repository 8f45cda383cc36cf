import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["sqlcmd-password", "sqlcmd|bcp|osql", "-P", "either", ["sqlcmd", "bcp", "osql"]]),
  {
    found: ["sq" + "lcmd -S db -U sa -P x6sBhw2y27Fm -Q \"select 1\""],
    notFound: ["sq" + "lcmd -S db -U sa -P ${SECRET_VALUE} -Q \"select 1\""],
  },
);
