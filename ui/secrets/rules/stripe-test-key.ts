import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("stripe-test-key", "Stripe Test or Restricted Key", `\\b(?:sk|rk)_(?:test|prod)_[A-Za-z0-9]{10,99}${END}`, ["sk_test", "sk_prod", "rk_test", "rk_prod"]),
  {
    found: ["SE" + "RVICE_VALUE=sk_test_URxm4W4mOJDmkEihCejVzraLMrw2j1"],
    notFound: ["SE" + "RVICE_VALUE=sk_xxxx_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
