import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("clickhouse-api-secret", "ClickHouse Cloud API Secret", `\\b4b1d[A-Za-z0-9]{38}\\b`, ["4b1d"]),
  {
    found: ["SE" + "RVICE_VALUE=4b1dURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtr"],
    notFound: ["SE" + "RVICE_VALUE=4b1dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
