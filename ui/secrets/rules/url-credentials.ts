import { secretKind } from "../secretKind";
import { rule } from "../namedRuleParts";
import { isPlaceholder } from "../valueShape";

/** The words samples write a URL's login in: "user:pass", "foo:bar". */
const SAMPLE_PASSWORD = /^(?:pass|foo|bar|baz|qux)$/i;

/** A URL's password written as a sample: "user:pass", "foo:bar", "<password>". */
function isSampleLogin(match: string): boolean {
  const password = /^[^:]+:\/\/[^\s'"/:@]*:([^\s'"/@]+)@/.exec(match)?.[1];
  return password !== undefined && (SAMPLE_PASSWORD.test(password) || isPlaceholder(password));
}

export default secretKind(
  rule(
    "url-credentials",
    "Credentials in URL",
    // The three database schemes have rules of their own.
    /\b(?!(?:postgres|postgresql|mysql|mongodb|mongodb\+srv):)[A-Za-z][A-Za-z0-9+.-]*:\/\/[^\s'"/:@]*:[^\s'"/@]+@[^\s'"/@]+/g,
    "Connection string or URL with a password",
    ["://"],
    { accept: (match) => !isSampleLogin(match) },
  ),
  {
    found: ["RE" + "DIS_URL=redis://:r3d1sPass@cache.internal:6379/0", "amqp://app:Vq3kP9zLm2Tx@rabbit.acme.io:5672/"],
    notFound: ["ht" + "tps://example.com/user:name@", "ht" + "tps://user:pass@example.com:9191/resource", "ht" + "tps://foo:bar@github.com/libgit2/TestGitRepository"],
  },
);
