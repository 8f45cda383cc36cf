import { secretKind } from "../secretKind";
import { USER_PASSWORD_VALUE, commandPassword } from "../credentialBinding";

export default secretKind(
  commandPassword(
    "bundler-credentials",
    // Bundler's and Sidekiq's BUNDLE_<HOST>__COM=user:password, in the environment or a config file.
    `\\bBUNDLE_[A-Z0-9_]*__[A-Z0-9_]+["']?\\s*[=:]\\s*${USER_PASSWORD_VALUE}`,
    ["bundle_"],
  ),
  {
    found: ["BU" + "NDLE_GEMS__CONTRIBSYS__COM=deploy:ip87DypyAsjf"],
    notFound: ["BU" + "NDLE_GEMS__CONTRIBSYS__COM=deploy:${SECRET_VALUE}"],
  },
);
