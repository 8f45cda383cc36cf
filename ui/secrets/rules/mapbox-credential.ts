import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["mapbox", "Mapbox", ["mapbox"], "pk\\.[a-z0-9]{60}\\.[a-z0-9]{22}"]),
  {
    found: ["MA" + "PBOX_API_KEY = \"pk.bf1qzszqlnin8yeq95errxll6emfd0fmf4h5df0gf2gol4kcgvbm4ktyzv3b.68f7jvma0xw5dvh1b6dgqn\""],
    notFound: ["MA" + "PBOX_API_KEY = \"pk.<your-token>.68f7jvma0xw5dvh1b6dgqn\""],
  },
);
