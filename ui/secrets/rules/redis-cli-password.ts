import { secretKind } from "../secretKind";
import { commandFlag } from "../credentialBinding";

export default secretKind(
  commandFlag(["redis-cli-password", "redis-cli", "-a|--pass", "blank", ["redis-cli"]]),
  {
    found: ["re" + "dis-cli -h cache -a a6dpz5zBErks ping"],
    notFound: ["re" + "dis-cli -h cache -a ${SECRET_VALUE} ping"],
  },
);
