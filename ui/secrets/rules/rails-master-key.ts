import { secretKind } from "../secretKind";

export default secretKind(
  {
    id: "rails-master-key",
    name: "Rails Master Key",
    // Rails keeps the key that opens its encrypted credentials alone in config/master.key or config/credentials/<env>.key.
    regex: /^\s*([0-9a-f]{32}|[0-9a-f]{64})\s*$/g,
    description: "The hex key of a Rails application's encrypted credentials",
    hints: [],
    files: /(?:^|\/)(?:master|credentials)\.key$|(?:^|\/)credentials\/[\w.-]+\.key$/,
  },
  {
    found: ["2a" + "20ce160e5b4d71bae75a46e80413f2"],
    notFound: ["# Keep this file out of version control."],
    path: "config/master.key",
  },
);
