import { secretKind } from "../secretKind";
import { keyedVendor } from "../vendorShape";

export default secretKind(
  keyedVendor(["twitter", "Twitter", ["twitter"], "[0-9]{15,25}-[a-z0-9]{20,40}|A{22}[a-z0-9%]{80,100}|[a-z0-9]{50}|[a-z0-9]{45}|[a-z0-9]{25}"]),
  {
    found: ["TW" + "ITTER_API_KEY = \"733892345345280-q95errxll6emfd0fmf4h\""],
    notFound: ["TW" + "ITTER_API_KEY = \"733892345345280-<your-token>\""],
  },
);
