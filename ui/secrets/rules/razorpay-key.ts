import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("razorpay-key", "Razorpay API Key", `\\brzp_(?:live|test)_[A-Za-z0-9]{14,}${END}`, ["rzp_"]),
  {
    found: ["SE" + "RVICE_VALUE=rzp_live_URxm4W4mOJDmkE"],
    notFound: ["SE" + "RVICE_VALUE=rzp_xxxx_xxxxxxxxxxxxxx"],
  },
);
