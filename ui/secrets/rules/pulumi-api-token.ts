import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("pulumi-api-token", "Pulumi API Token", `\\bpul-[a-f0-9]{40}${END}`, ["pul-"]),
  {
    found: ["SE" + "RVICE_VALUE=pul-2310e40ee3ba800b02595fa7490e33763a0e19a8"],
    notFound: ["SE" + "RVICE_VALUE=pul-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
