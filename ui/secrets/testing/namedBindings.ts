// Credentials bound to a name, generated: every credential name in every
// syntax that binds a name to a value, with values drawn at random. A value a
// redaction leaves in the text was sent.

/** The names a credential goes by, spelt as programs and files spell them. */
export const CREDENTIAL_NAMES: readonly string[] = [
  "password", "PASSWORD", "Password", "passwd", "pwd", "PWD", "pass", "secret", "SECRET", "token", "Token",
  "credential", "credentials", "auth", "passphrase", "db_password", "DB_PASS", "dbPassword", "mysql.password",
  "smtp-pass", "adminPwd", "root_passwd", "api_key", "apiKey", "API-KEY", "ApiKey", "secret_key", "SecretKey",
  "access_token", "accessToken", "refresh_token", "client_secret", "clientSecret", "app_secret", "auth_token",
  "AUTH_KEY", "private_key", "privateKey", "signing_key", "encryption_key", "master_key", "jwt_secret",
  "session_secret", "github_token", "SLACK_BOT_TOKEN", "x-api-token", "bearer_token", "webhook_secret",
  "service_credential", "spring.datasource.password", "ldap.bind.pwd", "redis_pass", "DOCKER_AUTH",
];

/** Names a header carries a credential in. */
export const HEADER_NAMES: readonly string[] = ["Api-Token", "Token", "X-Auth-Token", "X-Api-Key", "Private-Token", "X-Access-Token", "Api-Key", "X-Secret"];

/** [syntax, the characters its unquoted or quoted value may hold unescaped, how it binds a name to a value]. */
export type Syntax = readonly [string, "bare" | "query" | "semicolon" | "quoted-double" | "quoted-single" | "xml" | "userinfo", (name: string, value: string) => string];

const env = (name: string) => name.replace(/[^A-Za-z0-9]+/g, "_").toUpperCase();

export const SYNTAXES: readonly Syntax[] = [
  [".env", "bare", (n, v) => `${env(n)}=${v}`],
  ["shell export", "bare", (n, v) => `export ${env(n)}=${v}`],
  ["shell export quoted", "quoted-double", (n, v) => `export ${env(n)}="${v}"`],
  ["key = value (ini, properties, conf)", "bare", (n, v) => `${n} = ${v}`],
  ["key=value in an ini section", "bare", (n, v) => `[database]\n${n}=${v}`],
  ["key: value (YAML)", "bare", (n, v) => `db:\n  ${n}: ${v}`],
  ["YAML quoted", "quoted-single", (n, v) => `  ${n}: '${v}'`],
  ["TOML", "quoted-double", (n, v) => `[service]\n${n} = "${v}"`],
  ["JSON", "quoted-double", (n, v) => `{"user": "app", "${n}": "${v}"}`],
  ["XML element", "xml", (n, v) => `<config><${n.replace(/\./g, "-")}>${v}</${n.replace(/\./g, "-")}></config>`],
  ["XML attribute", "quoted-double", (n, v) => `<datasource user="app" ${n.replace(/\./g, "-")}="${v}" />`],
  ["key and value attributes", "quoted-double", (n, v) => `<add key="${n}" value="${v}" />`],
  ["JDBC parameter", "query", (n, v) => `jdbc:mysql://db:3306/app?user=app&${n}=${v}&useSSL=true`],
  ["URL query", "query", (n, v) => `https://api.example.com/v1/items?${n}=${v}`],
  ["connection string", "semicolon", (n, v) => `Server=db;Database=app;User Id=sa;${n}=${v};Encrypt=true`],
  ["libpq DSN", "semicolon", (n, v) => `host=db port=5432 dbname=app user=app ${n}=${v} sslmode=require`],
  ["systemd Environment=", "bare", (n, v) => `[Service]\nEnvironment=${env(n)}=${v}`],
  ["systemd Environment= quoted", "quoted-double", (n, v) => `Environment="${env(n)}=${v}"`],
  ["C #define", "quoted-double", (n, v) => `#define ${env(n)} "${v}"`],
  ["JavaScript const", "quoted-double", (n, v) => `const ${env(n).toLowerCase()} = "${v}";`],
  ["Python", "quoted-single", (n, v) => `${env(n).toLowerCase()} = '${v}'`],
  ["Go :=", "quoted-double", (n, v) => `${env(n).toLowerCase()} := "${v}"`],
  ["PHP array", "quoted-single", (n, v) => `'${n}' => '${v}',`],
  ["command flag", "bare", (n, v) => `deploy --${n.replace(/[._]/g, "-").toLowerCase()}=${v} --verbose`],
  ["command flag after a blank", "bare", (n, v) => `deploy --${n.replace(/[._]/g, "-").toLowerCase()} ${v}`],
  ["Makefile :=", "bare", (n, v) => `${env(n)} := ${v}`],
  ["Makefile ?=", "bare", (n, v) => `${env(n)} ?= ${v}`],
  ["Dockerfile ENV", "bare", (n, v) => `ENV ${env(n)}=${v}`],
  ["Dockerfile ENV with a blank", "bare", (n, v) => `ENV ${env(n)} ${v}`],
  ["Dockerfile ARG", "bare", (n, v) => `ARG ${env(n)}=${v}`],
  ["GitHub Actions env", "bare", (n, v) => `jobs:\n  deploy:\n    env:\n      ${env(n)}: ${v}`],
  ["Helm values", "quoted-double", (n, v) => `database:\n  auth:\n    ${camel(n)}: "${v}"`],
  ["docker run -e", "bare", (n, v) => `docker run --rm -e ${env(n)}=${v} acme/app:1.4`],
  ["kubectl --from-literal", "bare", (n, v) => `kubectl create secret generic app --from-literal=${n.toLowerCase()}=${v}`],
  ["PowerShell $env:", "quoted-double", (n, v) => `$env:${env(n)} = "${v}"`],
  ["PowerShell variable", "quoted-single", (n, v) => `$${camel(n)} = '${v}'`],
  ["HCL attribute", "quoted-double", (n, v) => `resource "acme_db" "main" {\n  ${env(n).toLowerCase()} = "${v}"\n}`],
  ["HCL variable default", "quoted-double", (n, v) => `variable "${env(n).toLowerCase()}" {\n  type    = string\n  default = "${v}"\n}`],
  ["Nix attribute", "quoted-double", (n, v) => `  services.acme.${camel(n)} = "${v}";`],
  ["Dhall record", "quoted-double", (n, v) => `{ user = "app", ${camel(n)} = "${v}" }`],
  ["CUE field", "quoted-double", (n, v) => `app: ${camel(n)}: "${v}"`],
  ["Jsonnet hidden field", "quoted-single", (n, v) => `  ${camel(n)}:: '${v}',`],
  ["chat prose", "bare", (n, v) => `the ${n.replace(/[._-]+/g, " ").toLowerCase()} is ${v}`],
  ["chat prose with a colon", "bare", (n, v) => `here is my ${n}: ${v}`],
  ["Kubernetes env list", "bare", (n, v) => `env:\n  - name: ${env(n)}\n    value: ${v}`],
  ["Kubernetes env list quoted", "quoted-double", (n, v) => `        - name: ${env(n)}\n          value: "${v}"`],
];

/** Config lines a shell heredoc writes to a file, as a setup script, a diff or a chat holds them. */
export const HEREDOC_SYNTAXES: readonly Syntax[] = [
  ["shell heredoc writing .env", "bare", (n, v) => `cat <<EOF > .env\n${env(n)}=${v}\nEOF`],
  // The ways out read every cell as a diff's added lines too.
  ["quoted heredoc writing an ini file", "bare", (n, v) => `cat <<'CONF' > config/app.ini\n[database]\n${n} = ${v}\nCONF`],
  ["<<- heredoc with tabs", "quoted-double", (n, v) => `\tsudo tee /etc/app.conf > /dev/null <<-"EOT"\n\t${n}: "${v}"\n\tEOT`],
];

const b64 = (text: string) => btoa(text);

/** Forms of config files, source code, SQL, command lines and URLs that hold a password under a name of their own. */
export const FORM_SYNTAXES: readonly Syntax[] = [
  ["TOML literal", "quoted-single", (_n, v) => `[db]\npassword = '${v}'`],
  ["JSON5 unquoted key", "quoted-single", (_n, v) => `{\n  user: 'app',\n  password: '${v}',\n}`],
  ["appsettings conn string", "semicolon", (_n, v) => `{"ConnectionStrings": {"Default": "Server=db;Database=app;User Id=sa;Password=${v};"}}`],
  ["user-secrets set", "quoted-double", (_n, v) => `dotnet user-secrets set "Database:Password" "${v}"`],
  ["Gradle signingConfig", "quoted-single", (_n, v) => `signingConfigs {\n  release {\n    storePassword '${v}'\n    keyPassword '${v}'\n  }\n}`],
  ["Gradle kts", "quoted-double", (_n, v) => `    storePassword = "${v}"`],
  ["gradle.properties", "bare", (_n, v) => `RELEASE_STORE_PASSWORD=${v}`],
  ["Maven settings.xml", "xml", (_n, v) => `<servers>\n  <server>\n    <id>central</id>\n    <username>deploy</username>\n    <password>${v}</password>\n  </server>\n</servers>`],
  ["tfvars", "quoted-double", (_n, v) => `db_password = "${v}"`],
  ["Ansible inventory", "bare", (_n, v) => `[web]\nweb01 ansible_host=10.0.0.5 ansible_user=deploy ansible_password=${v}`],
  ["Ansible become", "bare", (_n, v) => `web01 ansible_become_pass=${v}`],
  ["Ansible YAML vars", "quoted-double", (_n, v) => `all:\n  vars:\n    ansible_become_password: "${v}"`],
  ["Python constant", "quoted-double", (_n, v) => `DB_PASSWORD = "${v}"`],
  ["Python kwargs", "quoted-single", (_n, v) => `conn = psycopg2.connect(host="db", user="app", password='${v}')`],
  ["JS object", "quoted-double", (_n, v) => `const cfg = { user: "app", password: "${v}" };`],
  ["Go struct literal", "quoted-double", (_n, v) => `cfg := Config{User: "app", Password: "${v}"}`],
  ["Go const", "quoted-double", (_n, v) => `const apiToken = "${v}"`],
  ["Rust const", "quoted-double", (_n, v) => `const DB_PASSWORD: &str = "${v}";`],
  ["Rust struct", "quoted-double", (_n, v) => `let c = Config { user: "app".into(), password: "${v}".into() };`],
  ["C# const", "quoted-double", (_n, v) => `public const string Password = "${v}";`],
  ["C# property init", "quoted-double", (_n, v) => `var c = new NetworkCredential { UserName = "app", Password = "${v}" };`],
  ["C# NetworkCredential ctor", "quoted-double", (_n, v) => `var c = new NetworkCredential("app", "${v}");`],
  ["Java field", "quoted-double", (_n, v) => `private static final String PASSWORD = "${v}";`],
  ["Kotlin val", "quoted-double", (_n, v) => `val password = "${v}"`],
  ["Swift let", "quoted-double", (_n, v) => `let apiSecret = "${v}"`],
  ["SQL IDENTIFIED BY", "quoted-single", (_n, v) => `CREATE USER 'app'@'%' IDENTIFIED BY '${v}';`],
  ["SQL ALTER USER", "quoted-single", (_n, v) => `ALTER USER app IDENTIFIED BY '${v}';`],
  ["SQL WITH PASSWORD", "quoted-single", (_n, v) => `CREATE USER app WITH PASSWORD '${v}';`],
  ["SQL Server LOGIN", "quoted-single", (_n, v) => `CREATE LOGIN app WITH PASSWORD = '${v}';`],
  ["Redis requirepass", "bare", (_n, v) => `requirepass ${v}`],
  ["Redis masterauth", "bare", (_n, v) => `masterauth ${v}`],
  ["redis-cli -a", "bare", (_n, v) => `redis-cli -h cache -a ${v} ping`],
  ["PHP define", "quoted-single", (_n, v) => `define('DB_PASSWORD', '${v}');`],
  ["PHP array", "quoted-single", (_n, v) => `return ['db' => ['password' => '${v}']];`],
  ["Lua table", "quoted-double", (_n, v) => `local cfg = { user = "app", password = "${v}" }`],
  ["Lua table key", "quoted-double", (_n, v) => `cfg["password"] = "${v}"`],
  ["Perl hash", "quoted-single", (_n, v) => `my %cfg = (password => '${v}');`],
  ["Ruby hash", "quoted-double", (_n, v) => `config = { password: "${v}" }`],
  ["amqp URL", "userinfo", (_n, v) => `amqp://app:${v}@rabbit:5672/vhost`],
  ["redis URL", "userinfo", (_n, v) => `redis://:${v}@cache:6379/0`],
  ["ftp URL", "userinfo", (_n, v) => `ftp://deploy:${v}@files.acme.io/upload`],
  ["smb URL", "userinfo", (_n, v) => `smb://CORP;deploy:${v}@fileserver/share`],
  ["ldap URL", "userinfo", (_n, v) => `ldap://cn=admin:${v}@ldap.acme.io`],
  ["ssh URL", "userinfo", (_n, v) => `ssh://git:${v}@git.acme.io:2222/repo.git`],
  ["mssql URL", "userinfo", (_n, v) => `sqlserver://sa:${v}@db:1433?database=app`],
  ["Basic header", "bare", (_n, v) => `Authorization: Basic ${b64("deploy:" + v)}`],
  ["Basic curl", "bare", (_n, v) => `curl -H "Authorization: Basic ${b64("deploy:" + v)}" https://api.acme.io`],
  ["Basic in code", "bare", (_n, v) => `headers["Authorization"] = "Basic ${b64("deploy:" + v)}"`],
  ["Java keystore keytool", "bare", (_n, v) => `keytool -genkey -keystore release.jks -storepass ${v} -keypass ${v}`],
  ["openssl pass:", "bare", (_n, v) => `openssl pkcs12 -export -out cert.p12 -passout pass:${v}`],
  ["htpasswd -b", "bare", (_n, v) => `htpasswd -b -c .htpasswd admin ${v}`],
  ["docker login -p", "bare", (_n, v) => `docker login -u deploy -p ${v} registry.acme.io`],
  ["psql PGPASSWORD", "bare", (_n, v) => `PGPASSWORD=${v} psql -h db -U app`],
  ["INI no spaces in section", "bare", (_n, v) => `[client]\nuser=app\npassword=${v}`],
  ["XML attribute single", "quoted-single", (_n, v) => `<connection user='app' password='${v}'/>`],
  ["properties colon", "bare", (_n, v) => `db.password: ${v}`],
  ["env with export quoted single", "quoted-single", (_n, v) => `export DB_PASSWORD='${v}'`],
  ["Helm --set", "bare", (_n, v) => `helm install app ./chart --set db.password=${v}`],
  ["terraform -var", "bare", (_n, v) => `terraform apply -var db_password=${v}`],
  ["wp-config", "quoted-single", (_n, v) => `define( 'DB_PASSWORD', '${v}' );`],
  ["Rust const with its type", "quoted-double", (_n, v) => `const DB_PASSWORD: &str = "${v}";`],
  ["TypeScript typed const", "quoted-single", (_n, v) => `const apiToken: string = '${v}';`],
  ["Kotlin typed val", "quoted-double", (_n, v) => `private val apiSecret: String? = "${v}"`],
  ["Go typed var", "quoted-double", (_n, v) => `var password string = "${v}"`],
  ["TOML triple-quoted on one line", "quoted-double", (_n, v) => `password = """${v}"""`],
  ["dotnet user-secrets set", "quoted-double", (_n, v) => `dotnet user-secrets set "Database:Password" "${v}"`],
  ["gh secret set --body", "quoted-double", (_n, v) => `gh secret set DB_PASSWORD --body "${v}"`],
  ["aws configure set", "bare", (_n, v) => `aws configure set aws_secret_access_key ${v}`],
];

/** A name in camel case, as Helm, Nix and PowerShell name things: "dbPassword". */
function camel(name: string): string {
  const words = name.replace(/([a-z0-9])([A-Z])/g, "$1 $2").toLowerCase().split(/[^a-z0-9]+/).filter(Boolean);
  return words.map((w, i) => (i === 0 ? w : w[0].toUpperCase() + w.slice(1))).join("");
}

/** Syntaxes with a fixed name: [syntax, value characters, the text]. */
export const FIXED_SYNTAXES: readonly Syntax[] = [
  ["netrc", "bare", (_n, v) => `machine api.example.com login deploy password ${v}`],
  ["netrc lines", "bare", (_n, v) => `machine api.example.com\n  login deploy\n  password ${v}`],
  ["curl -u", "bare", (_n, v) => `curl -u deploy:${v} https://api.example.com`],
  ["curl -u single-quoted", "quoted-single", (_n, v) => `curl -u 'deploy:${v}' https://api.example.com`],
  ["curl --user double-quoted", "quoted-double", (_n, v) => `curl --user "deploy:${v}" https://api.example.com`],
  ["curl -u joined", "bare", (_n, v) => `curl -s -udeploy:${v} https://api.example.com`],
  ["curl --user=", "bare", (_n, v) => `curl --user=deploy:${v} https://api.example.com`],
  ["Bundler credentials", "bare", (_n, v) => `BUNDLE_GEMS__CONTRIBSYS__COM=deploy:${v}`],
  ["Bundler credentials exported", "quoted-double", (_n, v) => `export BUNDLE_ENTERPRISE__EXAMPLE__COM="deploy:${v}"`],
  [".npmrc auth token", "bare", (_n, v) => `//registry.npmjs.org/:_authToken=${v}`],
  [".npmrc password", "bare", (_n, v) => `//npm.acme.io/:username=ci\n//npm.acme.io/:_password=${v}`],
  [".pypirc", "bare", (_n, v) => `[pypi]\nusername = __token__\npassword = ${v}`],
  ["pip.conf index URL", "userinfo", (_n, v) => `[global]\nindex-url = https://deploy:${v}@pypi.acme.io/simple`],
  ["git credential URL", "userinfo", (_n, v) => `https://x-access-token:${v}@github.com/acme/app.git`],
  ["git credentials store", "userinfo", (_n, v) => `https://deploy:${v}@gitlab.acme.io`],
  ["docker config.json auths", "quoted-double", (_n, v) => `{"auths": {"registry.acme.io": {"auth": "${v}"}}}`],
  ["kubeconfig token", "bare", (_n, v) => `users:\n- name: ci\n  user:\n    token: ${v}`],
  ["AWS credentials file", "bare", (_n, v) => `[profile ci]\nregion = eu-west-1\naws_secret_access_key = ${v}`],
  ["sshpass", "quoted-single", (_n, v) => `sshpass -p '${v}' ssh deploy@build01`],
  ["mysql -p", "bare", (_n, v) => `mysql -u root -p${v} app`],
];

const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const DIGITS = "0123456789";
/** Symbols a password holds; each syntax drops those it would have to escape. */
const SYMBOLS = "!@#$%^*()-_=+[]{}:,.?/~|'\"&;<>\\`";

const UNALLOWED: Record<Syntax[1], string> = {
  // Blanks, quotes, a comment's start after a blank and the separators end an unquoted value.
  bare: "'\"`\\;,&<>(){}[]#",
  query: "'\"`\\;,&<>(){}[]#=?+%",
  semicolon: "'\"`\\;,&<>(){}[]#=",
  "quoted-double": "\"\\`$",
  "quoted-single": "'\\`$",
  xml: "<>&\"'",
  // A URL's password: what would end it or need escaping there.
  userinfo: "'\"`\\;,&<>(){}[]#=?+%@/: ",
};

/** The kinds of values drawn. */
export const VALUE_KINDS = ["letters", "letters and digits", "with symbols", "segments", "words"] as const;
export type ValueKind = (typeof VALUE_KINDS)[number];

/** A small seeded generator (mulberry32): the same seed draws the same values. */
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * What joins the segments of a shaped value: the characters paths, addresses,
 * versions, labels and references are built of, that a look-based exemption
 * may take for one.
 */
const SEPARATORS = "/.:@-_~%+=";
/** What a segment is drawn from: lower case, as paths and hosts are; with digits; mixed; hex; a capitalised run; digits. */
const SEGMENT_ALPHABETS = ["abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz0123456789", LETTERS + DIGITS, "0123456789abcdef", "Cap", DIGITS];

const LOWER_LETTERS = LETTERS.slice(26);
const UPPER_LETTERS = LETTERS.slice(0, 26);

/** `count` characters picked one after another. */
function picked(pick: (from: string) => string, from: string, count: number): string {
  let out = "";
  for (let i = 0; i < count; i += 1) out += pick(from);
  return out;
}

/** A segment of one alphabet, 1 to 8 characters. */
function drawSegment(random: () => number, pick: (from: string) => string): string {
  const alphabet = SEGMENT_ALPHABETS[Math.floor(random() * SEGMENT_ALPHABETS.length)];
  const length = 1 + Math.floor(random() * 8);
  if (alphabet === "Cap") return pick(UPPER_LETTERS) + picked(pick, LOWER_LETTERS, length - 1);
  return picked(pick, alphabet, length);
}

/**
 * Segments joined by separators ("fpba/beef/3", "kq.zx@mw.de", "ab:cd//x"):
 * one separator throughout or a mix, 8 to 40 characters in all.
 */
function drawSegments(random: () => number, pick: (from: string) => string, separators: string): string {
  const one = random() < 0.5 ? pick(separators) : null;
  const length = 8 + Math.floor(random() * 33);
  let value = drawSegment(random, pick).replace(/^[^A-Za-z0-9]/, "a");
  while (value.length < length) value += (one ?? pick(separators)).repeat(random() < 0.1 ? 2 : 1) + drawSegment(random, pick);
  return value.slice(0, 40).replace(/[^A-Za-z0-9]+$/, "");
}

/** Random words with blanks between them, lower case or capitalised, as a label or a sentence is written. */
function drawWords(random: () => number, pick: (from: string) => string): string {
  const length = 8 + Math.floor(random() * 33);
  const capitalised = random() < 0.5;
  const word = () => {
    const w = picked(pick, LOWER_LETTERS, 2 + Math.floor(random() * 7));
    return capitalised ? w[0].toUpperCase() + w.slice(1) : w;
  };
  let value = word();
  while (value.length < length) value += ` ${word()}`;
  return value;
}

/**
 * A value of 8 to 40 characters of one kind, fit for a syntax. Its first
 * character is a letter or digit: "$x", "%x%", "<x>" or "/x" at its start make
 * it a reference to a value held elsewhere or a path.
 */
export function drawValue(random: () => number, kind: ValueKind, syntax: Syntax[1]): string {
  const { symbols, separators, withSymbols } = ALPHABETS[syntax];
  const pick = (from: string) => from[Math.floor(random() * from.length)];
  if (kind === "segments") {
    if (separators.length > 0) {
      let value = drawSegments(random, pick, separators);
      while (value.length < MIN_DRAWN_LENGTH) value += pick(LETTERS_AND_DIGITS);
      return value;
    }
  }
  // Blanks stand inside a value only where it is quoted or an element's text.
  if (kind === "words" && !BLANK_ENDS[syntax]) return drawWords(random, pick);
  const alphabet = kind === "letters" || kind === "words" ? LETTERS : kind === "letters and digits" || kind === "segments" ? LETTERS_AND_DIGITS : withSymbols;
  const length = MIN_DRAWN_LENGTH + Math.floor(random() * 33);
  let value = pick(kind === "letters" ? LETTERS : LETTERS_AND_DIGITS);
  while (value.length < length) value += pick(alphabet);
  // A symbol value holds at least one symbol; the last character is no blank-ended comment or escape.
  if (kind === "with symbols" && !/[^A-Za-z0-9]/.test(value) && symbols.length > 0) value = value.slice(0, -1) + pick(symbols) + pick(LETTERS);
  return value;
}

const LETTERS_AND_DIGITS = LETTERS + DIGITS;

/** What each syntax lets a value hold unescaped, worked out once: the symbols, the separators and the alphabet of a value with symbols. */
const ALPHABETS = Object.fromEntries(
  (Object.keys(UNALLOWED) as Array<Syntax[1]>).map((syntax) => {
    const allowed = (from: string) => [...from].filter((c) => !UNALLOWED[syntax].includes(c)).join("");
    const symbols = allowed(SYMBOLS);
    return [syntax, { symbols, separators: allowed(SEPARATORS), withSymbols: LETTERS_AND_DIGITS + symbols + symbols }];
  }),
) as Record<Syntax[1], { symbols: string; separators: string; withSymbols: string }>;

const MIN_DRAWN_LENGTH = 8;
/** The syntaxes whose value a blank ends. */
const BLANK_ENDS: Record<Syntax[1], boolean> = { bare: true, query: true, semicolon: true, "quoted-double": false, "quoted-single": false, xml: false, userinfo: true };

/** One binding that was sent: its syntax, its name and the text. */
export interface Sent {
  syntax: string;
  name: string;
  kind: ValueKind;
  text: string;
}

/** A group of cells: a syntax and the names it binds (one, empty, for a syntax whose name is fixed). */
export interface BindingCells {
  syntax: Syntax;
  names: readonly string[];
}

/** Every syntax with the names it is drawn with. */
export const BINDING_CELLS: readonly BindingCells[] = [
  ...SYNTAXES.map((syntax) => ({ syntax, names: CREDENTIAL_NAMES })),
  { syntax: ["header", "bare", (n, v) => `${n}: ${v}`], names: HEADER_NAMES },
  { syntax: ["curl header", "quoted-single", (n, v) => `curl -H '${n}: ${v}' https://api.example.com`], names: HEADER_NAMES },
  ...FIXED_SYNTAXES.map((syntax) => ({ syntax, names: [""] })),
  ...HEREDOC_SYNTAXES.map((syntax) => ({ syntax, names: CREDENTIAL_NAMES })),
  ...FORM_SYNTAXES.map((syntax) => ({ syntax, names: [""] })),
];

/** The bindings of one syntax and kind, `draws` values for each name, whose value is still in what `redact` returns. */
export function sentInCells(redact: (text: string) => string, cells: BindingCells, kind: ValueKind, draws: number, random: () => number): { checked: number; sent: Sent[] } {
  const sent: Sent[] = [];
  let checked = 0;
  for (const name of cells.names)
    for (let i = 0; i < draws; i += 1) {
      const value = drawValue(random, kind, cells.syntax[1]);
      const text = cells.syntax[2](name, value);
      checked += 1;
      if (redact(text).includes(value)) sent.push({ syntax: cells.syntax[0], name, kind, text });
    }
  return { checked, sent };
}

/**
 * Every cell (name x syntax x kind) with `draws` values each, through
 * `redact`: the bindings whose value is still in what it returns.
 */
export function sentBindings(redact: (text: string) => string, draws: number, seed = 1): { cells: number; checked: number; sent: Sent[] } {
  const random = seededRandom(seed);
  const sent: Sent[] = [];
  let cells = 0;
  let checked = 0;
  for (const group of BINDING_CELLS)
    for (const kind of VALUE_KINDS) {
      cells += group.names.length;
      const result = sentInCells(redact, group, kind, draws, random);
      checked += result.checked;
      sent.push(...result.sent);
    }
  return { cells, checked, sent };
}
