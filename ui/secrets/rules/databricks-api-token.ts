import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("databricks-api-token", "Databricks API Token", `\\bdapi[a-f0-9]{32}(?:-\\d)?${END}`, ["dapi"]),
  {
    found: ["SE" + "RVICE_VALUE=dapi2310e40ee3ba800b02595fa7490e3376"],
    notFound: ["SE" + "RVICE_VALUE=dapixxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
