// Secrets as projects write them, in forms and syntaxes the rules were not
// written from: each table holds what one layer must catch, and the last one
// what must stay unflagged. Test secrets are assembled at run time, so none
// stands in the source.
import { describe, expect, it } from "vitest";
import { redactFoundSecrets, scanLines, textLines } from "./secretScanner";
import { AN, B32, B64, generatedRun, HEX, j, LO, UP, URLSAFE } from "./testing/generatedText";

const MIX = { seedFactor: 2246822519, shift: 13, factor: 2654435761, add: 0x7f4a7c15 };
const rnd = (alphabet: string, n: number, seed = 17) => generatedRun(alphabet, n, seed, MIX);
const bytes = (...values: number[]) => String.fromCharCode(...values);
const randomBytes = (n: number, seed: number) => Array.from(rnd(AN, n, seed), (c) => c.charCodeAt(0));

const GUID = `${rnd(HEX, 8, 60)}-${rnd(HEX, 4, 61)}-4${rnd(HEX, 3, 62)}-8${rnd(HEX, 3, 63)}-${rnd(HEX, 12, 64)}`;

const found = (text: string) => scanLines(textLines(text)).map((p) => p.finding);

/** [form, text, the secret it holds]: the secret must be found and redacted. */
type Form = readonly [string, string, string];

function expectCaught([, text, secret]: Form): void {
  expect(found(text).length, text).toBeGreaterThan(0);
  expect(redactFoundSecrets(text), text).not.toContain(secret);
}

// Vendors' tokens, each in the place and syntax it is used in.
const GH = j("gh", "p_", rnd(AN, 36, 1));
const SLACK_BOT = j("xo", "xb-", "2417839105", "-", "4718305926113", "-", rnd(AN, 24, 2));
const STRIPE = j("sk", "_live_", rnd(AN, 40, 3));
const SENDGRID = j("SG", ".", rnd(URLSAFE, 22, 4), ".", rnd(URLSAFE, 43, 5));
const NPM = j("np", "m_", rnd(AN, 36, 6));
const GLPAT = j("gl", "pat-", rnd(URLSAFE, 20, 7));
const HF = j("h", "f_", rnd("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 34, 8));
const AKIA = j("AK", "IA", rnd(UP.slice(0, 26) + "234567", 16, 9));
const AWS_SECRET = rnd(B64, 40, 10);
const BRAINTREE = j("access_token$production$", rnd(LO, 16, 11), "$", rnd(HEX, 32, 12));
const DISCORD_BOT = j("MT", rnd(AN, 22, 13), ".", rnd(URLSAFE, 6, 14), ".", rnd(URLSAFE, 38, 15));
const AZDO_PAT = rnd("abcdefghijklmnopqrstuvwxyz234567", 52, 16);
const ASANA_PAT = j("1/", "1204417731502212", ":", rnd(HEX, 32, 17));
const SHOPIFY_SECRET = j("shp", "ss_", rnd(HEX, 32, 18));
const FB_SECRET = rnd(HEX, 32, 19);
const DOCKER_PAT = j("dck", "r_pat_", rnd(URLSAFE, 27, 20));
const PYPI = j("pypi-AgEIcHlwaS5", "vcmc", rnd(URLSAFE, 70, 21));
const GCP_KEY = j("AI", "za", rnd(URLSAFE, 35, 22));
const DD_KEY = rnd(HEX, 32, 23);
const ALGOLIA = rnd(HEX, 32, 24);
const TWILIO_TOKEN = rnd(HEX, 32, 25);
const IFTTT = rnd(URLSAFE, 22, 26);
const OKTA = j("00", rnd(URLSAFE, 40, 27));

const BODY = [rnd(B64, 64, 90), rnd(B64, 64, 91), `${rnd(B64, 40, 92)}==`];
const pem = (label: string, lines: readonly string[], breakText = "\n") => [`-----BEGIN ${label}-----`, ...lines, `-----END ${label}-----`].join(breakText);
const BASE58 = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

const KNOWN_SHAPE_FORMS: readonly Form[] = [
  ["an EC key in a YAML block scalar", `tls.key: |\n${pem("EC PRIVATE KEY", BODY.slice(0, 2)).replace(/^/gm, "  ")}`, BODY[0]],
  ["a key in an XML element", `<PrivateKey>${pem("PRIVATE KEY", BODY.slice(0, 2))}</PrivateKey>`, BODY[1]],
  ["an OpenSSH key in a Python triple-quoted string", `key = """\n${pem("OPENSSH PRIVATE KEY", [BODY[0], BODY[2]])}\n"""`, BODY[2]],
  ["an encrypted PKCS #8 key", pem("ENCRYPTED PRIVATE KEY", BODY.slice(0, 1)), BODY[0]],
  ["a PGP key with headers and checksum", pem("PGP PRIVATE KEY BLOCK", ["Version: GnuPG v2", "", ...BODY.slice(0, 2), `=${rnd(AN, 4, 93)}`]), BODY[1]],
  ["a one-line key in JSON", `"key": "${pem("RSA PRIVATE KEY", BODY.slice(0, 2), "\\n")}"`, BODY[1]],
  ["a one-line key in .env", `PRIVATE_KEY="${pem("PRIVATE KEY", BODY.slice(0, 1), "\\n")}\\n"`, BODY[0]],
  ["a key file in base64", `deploy_key: ${btoa(`${pem("OPENSSH PRIVATE KEY", BODY.slice(0, 1))}\n`)}`, btoa(`${pem("OPENSSH PRIVATE KEY", BODY.slice(0, 1))}\n`)],
  ["a Grafana service account token", `token: ${j("gl", "sa_", rnd(AN, 32, 94), "_", rnd(HEX, 8, 95))}`, j("gl", "sa_", rnd(AN, 32, 94), "_", rnd(HEX, 8, 95))],
  ["a fine-grained GitHub token", `GH_TOKEN=${j("github", "_pat_", rnd(AN, 22, 96), "_", rnd(AN, 59, 97))}`, j("github", "_pat_", rnd(AN, 22, 96), "_", rnd(AN, 59, 97))],
  ["a bare Bearer JWT", `Bearer ${j("ey", "J", rnd(AN, 30, 98), ".eyJ", rnd(AN, 40, 99), ".", rnd(AN, 43, 100))}`, rnd(AN, 43, 100)],
  ["an Outlook webhook", `https://outlook.office.com/webhook/${GUID}@${GUID}/IncomingWebhook/${rnd(HEX, 32, 102)}/${GUID}`, rnd(HEX, 32, 102)],
  ["a Shopify header", `X-Shopify-Access-Token: ${j("shp", "at_", rnd(HEX, 32, 103))}`, rnd(HEX, 32, 103)],
  ["an extended private key of a wallet", `seed = "${j("xprv", "9s21ZrQH143K", rnd(BASE58, 95, 104))}"`, rnd(BASE58, 95, 104)],
  ["a git credential store line", `https://octocat:${GH}@github.com`, GH],
  ["a Slack bot token in a Python call", `client = WebClient(token="${SLACK_BOT}")`, SLACK_BOT],
  ["a Stripe key in a PHP static call", `\\Stripe\\Stripe::setApiKey('${STRIPE}');`, STRIPE],
  ["a SendGrid key in a C# constructor", `var client = new SendGridClient("${SENDGRID}");`, SENDGRID],
  ["an .npmrc auth token", `//registry.npmjs.org/:_authToken=${NPM}`, NPM],
  ["a GitLab token in a CI header", `  - 'curl --header "PRIVATE-TOKEN: ${GLPAT}" "$CI_API_V4_URL/projects"'`, GLPAT],
  ["a Hugging Face token in Rust", `let api = ApiBuilder::new().with_token(Some("${HF}".to_string())).build()?;`, HF],
  ["an AWS key id in a credentials file", `[default]\naws_access_key_id = ${AKIA}`, AKIA],
  ["an AWS secret in a credentials file", `[prod]\naws_secret_access_key=${AWS_SECRET}`, AWS_SECRET],
  ["a Braintree access token", `gateway = braintree.BraintreeGateway(access_token="${BRAINTREE}")`, BRAINTREE],
  ["a Discord bot token passed to login", `client.login('${DISCORD_BOT}');`, DISCORD_BOT],
  ["an Azure DevOps PAT in YAML", `azure_devops_pat: ${AZDO_PAT}`, AZDO_PAT],
  ["an Asana personal access token", `ASANA_PAT=${ASANA_PAT}`, ASANA_PAT],
  ["a Shopify shared secret in a Ruby hash", `ShopifyAPI::Context.setup(api_key: "k", api_secret_key: "${SHOPIFY_SECRET}")`, SHOPIFY_SECRET],
  ["an Android string resource", `<string name="facebook_app_secret">${FB_SECRET}</string>`, FB_SECRET],
  ["a Docker Hub token in a login command", `echo ${DOCKER_PAT} | docker login -u ci --password-stdin`, DOCKER_PAT],
  ["a PyPI token in .pypirc", `[pypi]\nusername = __token__\npassword = ${PYPI}`, PYPI],
  ["a Google key in an iOS plist", `<key>API_KEY</key>\n<string>${GCP_KEY}</string>`, GCP_KEY],
  ["a Datadog key in docker-compose", `    environment:\n      - DD_API_KEY=${DD_KEY}`, DD_KEY],
  ["an Algolia admin key in TOML", `algolia_admin_key = "${ALGOLIA}"`, ALGOLIA],
  ["a Twilio auth token in Java", `Twilio.init("AC${rnd(HEX, 32, 28)}", "${TWILIO_TOKEN}");`, TWILIO_TOKEN],
  ["an IFTTT webhook key in a URL path", `POST https://maker.ifttt.com/trigger/deploy/with/key/${IFTTT}`, IFTTT],
  ["an Okta token in an SSWS header", `-H "Authorization: SSWS ${OKTA}"`, OKTA],
];

// Credentials known by the name beside them, in the syntaxes config files and programs use.
const PW = j("Gl4cier", "-Tr41l!");
const PW_PLAIN = j("rootpass", "2024");
const PW_LETTERS = j("mygame", "keystore");
const TOK = rnd(AN, 28, 40);
const HEX64 = rnd(HEX, 64, 41);
const UE_KEY = btoa(String.fromCharCode(...randomBytes(32, 42)));

const BOUND_FORMS: readonly Form[] = [
  ["an ini line with blanks", `[database]\npassword = ${PW}`, PW],
  ["a YAML block scalar", `db:\n  password: |\n    ${PW}\n  user: app`, PW],
  ["a folded YAML block scalar", `token: >-\n  ${PW_PLAIN}\n`, PW_PLAIN],
  ["a TOML multi-line string", `[db]\npassword = """\n${PW_PLAIN}"""`, PW_PLAIN],
  ["a Python triple-quoted string", `SECRET_KEY = '''\n${PW}\n'''`, PW],
  ["an ini line with letters and digits", `[smtp]\nPassword = ${PW_PLAIN}`, PW_PLAIN],
  ["a docker-compose environment map", `      MYSQL_ROOT_PASSWORD: ${PW_PLAIN}`, PW_PLAIN],
  ["a docker-compose environment list", `      - POSTGRES_PASSWORD=${PW_PLAIN}`, PW_PLAIN],
  ["a properties file", `db.password=${PW_PLAIN}`, PW_PLAIN],
  [".env with export", `export ADMIN_PASSWORD=${PW_PLAIN}`, PW_PLAIN],
  ["a Dockerfile ENV with a blank", `ENV DB_PASSWORD ${PW_PLAIN}`, PW_PLAIN],
  ["a Dockerfile ARG", `ARG NPM_TOKEN=${TOK}`, TOK],
  ["a redis.conf line", `requirepass ${PW}`, PW],
  ["a TOML string", `smtp_password = "${PW}"`, PW],
  ["a Terraform attribute", `  master_password      = "${PW}"`, PW],
  ["a HCL client secret", `client_secret = "${TOK}"`, TOK],
  ["PowerShell ConvertTo-SecureString", `$pass = ConvertTo-SecureString "${PW}" -AsPlainText -Force`, PW],
  ["a C# NetworkCredential", `var cred = new NetworkCredential("svc_build", "${PW}");`, PW],
  ["a Java PasswordAuthentication", `return new PasswordAuthentication("deploy", "${PW}".toCharArray());`, PW],
  ["a Python auth tuple", `r = requests.get(url, auth=("admin", "${PW}"))`, PW],
  ["a Python HTTPBasicAuth", `session.auth = HTTPBasicAuth("admin", "${PW}")`, PW],
  ["an FTP login call", `ftp.login("uploader", "${PW}")`, PW],
  ["a Java setProperty call", `props.setProperty("mail.smtp.password", "${PW}");`, PW],
  ["a Go struct literal", `	cfg := Config{User: "app", Password: "${PW}", Host: "db"}`, PW],
  ["a Ruby hash rocket", `  :password => '${PW}',`, PW],
  ["a Rust builder call", `let opts = PgConnectOptions::new().username("app").password("${PW}");`, PW],
  ["a Kotlin val", `    val signingKeyPassword = "${PW}"`, PW],
  ["a PHP array", `    'password' => "${PW}",`, PW],
  ["SQL IDENTIFIED BY", `CREATE USER 'report'@'%' IDENTIFIED BY '${PW}';`, PW],
  ["SQL WITH PASSWORD", `CREATE ROLE app WITH LOGIN PASSWORD '${PW}';`, PW],
  ["a JDBC URL", `jdbc:mysql://db:3306/app?user=root&password=${PW_PLAIN}`, PW_PLAIN],
  ["a redis URL with an empty user", `REDIS_URL=redis://:${PW_PLAIN}@cache:6379/0`, PW_PLAIN],
  ["an AMQP URL", `broker_url = "amqp://guest:${PW}@rabbit:5672//"`, PW],
  ["an ODBC connection string", `"Driver={ODBC Driver 18};Server=tcp:db;UID=sa;PWD=${PW};"`, PW],
  ["curl -u", `curl -u deploy:${PW} https://ci.example.com/api/json`, PW],
  ["curl --user", `curl --user "admin:${PW_PLAIN}" -X POST https://nexus.example.com`, PW_PLAIN],
  ["an API key header in curl", `curl -H "X-Api-Key: ${TOK}" https://api.example.com`, TOK],
  ["a command-line flag after a blank", `./deploy --client-secret ${TOK} --region eu`, TOK],
  ["a long password flag after a blank", `vault login -method=userpass username=ci password=${PW}`, PW],
  ["mysql -p", `mysql -u root -p${PW_PLAIN} -h 127.0.0.1 app`, PW_PLAIN],
  ["sshpass -p", `sshpass -p '${PW}' ssh deploy@build01`, PW],
  ["a netrc block on lines", `machine ftp.example.com\n  login uploader\n  password ${PW}`, PW],
  ["an XML attribute in a NuGet config", `<add key="ClearTextPassword" value="${PW}" />`, PW],
  ["a Maven server element", `<server><id>releases</id><username>ci</username><password>${PW}</password></server>`, PW],
  ["a WordPress salt", `define( 'AUTH_KEY', '${j("k7^Qz", rnd(AN, 20, 43), "!@x%]")}' );`, j("k7^Qz", rnd(AN, 20, 43), "!@x%]")],
  ["a Django secret key", `SECRET_KEY = "django-insecure-${rnd(LO, 40, 44)}"`, `django-insecure-${rnd(LO, 40, 44)}`],
  ["a Kubernetes Secret's data", `data:\n  db-password: ${btoa(PW)}`, btoa(PW)],
  ["a GitHub Actions env literal", `        env:\n          SONAR_TOKEN: ${rnd(HEX, 40, 45)}`, rnd(HEX, 40, 45)],
  ["an Unreal EOS client secret", `[/Script/OnlineSubsystemEOS.EOSSettings]\n+Artifacts=(ArtifactName="Game",ClientId="xyza7891${rnd(AN, 24, 46)}",ClientSecret="${TOK}",ProductId="p")`, TOK],
  ["an Unreal EOS encryption key", `+Artifacts=(ArtifactName="Game",EncryptionKey="${HEX64}")`, HEX64],
  ["an Unreal pak encryption key", `[/Script/CryptoKeys.CryptoKeysSettings]\nEncryptionKey=${UE_KEY}`, UE_KEY],
  ["an Unreal signing exponent", `SigningPrivateExponent=${btoa(String.fromCharCode(...randomBytes(64, 47)))}`, btoa(String.fromCharCode(...randomBytes(64, 47)))],
  ["an Unreal Android key store password", `[/Script/AndroidRuntimeSettings.AndroidRuntimeSettings]\nKeyStorePassword=${PW_LETTERS}`, PW_LETTERS],
  ["an Unreal Steam web API key", `[OnlineSubsystemSteam]\nSteamWebApiKey=${rnd(HEX, 32, 48).toUpperCase()}`, rnd(HEX, 32, 48).toUpperCase()],
  ["a Perforce password in p4config", `P4PASSWD=${PW_PLAIN}`, PW_PLAIN],
  ["an XML password element with a namespace", `<ns2:Password>${PW}</ns2:Password>`, PW],
  ["a YAML quoted value under a nested key", `  credentials:\n    secret: '${PW}'`, PW],
  ["a quoted password of lower-case letters", `password = "${j("sunshine", "meadow")}"`, j("sunshine", "meadow")],
  ["a TOTP seed", `otp_secret: ${rnd(B32, 16, 49)}`, rnd(B32, 16, 49)],
  ["a nested YAML password", `spring:\n  mail:\n    password: ${PW_PLAIN}`, PW_PLAIN],
  ["a Windows set", `set PGPASSWORD=${PW_PLAIN}`, PW_PLAIN],
  ["a PowerShell environment variable", `$env:AZURE_CLIENT_SECRET = "${TOK}"`, TOK],
  ["a .NET SetEnvironmentVariable", `[System.Environment]::SetEnvironmentVariable("API_TOKEN", "${TOK}")`, TOK],
  ["a connection string in an XML attribute", `<add name="Db" connectionString="Server=.;Database=x;User Id=sa;Password=${PW_PLAIN};" />`, PW_PLAIN],
  ["an Elixir keyword list", `config :app, App.Repo, username: "app", password: "${PW}"`, PW],
  ["a C# verbatim string", `private const string Password = @"${PW}";`, PW],
  ["a Perl variable", `my $password = '${PW}';`, PW],
  ["a docker login in a Jenkinsfile", `sh "docker login -u admin -p ${PW_PLAIN} registry.example.com"`, PW_PLAIN],
  ["an Ansible become password", `ansible_become_pass: ${PW_PLAIN}`, PW_PLAIN],
  ["a Gradle signing config", `        keyPassword 'android${PW_PLAIN}'`, `android${PW_PLAIN}`],
  ["a Wi-Fi pre-shared key", `network={\n  ssid="Office"\n  psk="${PW_PLAIN}"\n}`, PW_PLAIN],
  ["a JWT secret of letters", `JWT_SECRET=${PW_LETTERS}`, PW_LETTERS],
  ["a redis flag in docker-compose", `  command: redis-server --requirepass ${PW_PLAIN}`, PW_PLAIN],
  ["a PSCredential from plain text", `$cred = New-Object PSCredential("admin", (ConvertTo-SecureString "${PW}" -AsPlainText -Force))`, PW],
  ["an environment subscript", `os.environ["DB_PASSWORD"] = "${PW}"`, PW],
  ["a Ruby ENV subscript", `ENV["STRIPE_SECRET"] = "${PW}"`, PW],
  ["a C define", `#define WIFI_PASSWORD "${PW_PLAIN}"`, PW_PLAIN],
  ["an XML element with a value attribute", `<Password value="${PW}"/>`, PW],
  ["a Hibernate property element", `<property name="hibernate.connection.password">${PW_PLAIN}</property>`, PW_PLAIN],
  ["a proxy URL", `export HTTPS_PROXY=http://svc:${PW}@10.0.0.1:8080`, PW],
  ["an appSettings entry", `  <appSettings>\n    <add key="SmtpPassword" value="${PW}" />`, PW],
  ["a Spring YAML key", `spring.datasource.password: ${PW_PLAIN}`, PW_PLAIN],
  ["a .NET connection string in YAML", `ConnectionStrings:Default: "Host=db;Username=app;Password=${PW}"`, PW],
  ["a Python f-string header", `requests.post(url, headers={"Authorization": f"token ${TOK}"})`, TOK],
  ["a pymysql passwd", `conn = pymysql.connect(host="db", user="root", passwd="${PW}", db="app")`, PW],
  ["kubectl --from-literal", `kubectl create secret generic db --from-literal=password=${PW_PLAIN}`, PW_PLAIN],
  ["helm --set", `helm install app ./chart --set db.password=${PW_PLAIN}`, PW_PLAIN],
  ["docker run -e", `docker run -e POSTGRES_PASSWORD=${PW_PLAIN} postgres`, PW_PLAIN],
  ["az login -p", `az login --service-principal -u http://app -p ${PW} --tenant t`, PW],
  ["htpasswd -b", `htpasswd -b -c .htpasswd admin ${PW_PLAIN}`, PW_PLAIN],
  ["openssl -passout", `openssl pkcs12 -export -passout pass:${PW_PLAIN} -out cert.p12`, PW_PLAIN],
  ["7z -p", `7z a -p${PW_PLAIN} backup.7z data/`, PW_PLAIN],
  ["zip -P", `zip -P ${PW_PLAIN} secret.zip file`, PW_PLAIN],
  ["sqlcmd -P", `sqlcmd -S db -U sa -P ${PW} -Q "select 1"`, PW],
  ["redis-cli -a", `redis-cli -h cache -a ${PW_PLAIN} ping`, PW_PLAIN],
  ["ldapsearch -w", `ldapsearch -x -D cn=admin,dc=example,dc=org -w ${PW} -b dc=example,dc=org`, PW],
  ["smbclient -U user%password", `smbclient //nas/share -U backup%${PW_PLAIN}`, PW_PLAIN],
  ["keytool -storepass", `keytool -importkeystore -srckeystore a.p12 -storepass ${PW_PLAIN} -keypass ${PW_PLAIN}`, PW_PLAIN],
  ["an environment prefix to a command", `PGPASSWORD=${PW_PLAIN} psql -h db -U app`, PW_PLAIN],
  ["an ODBC ini section", `[ODBC]\nPWD=${PW_PLAIN}`, PW_PLAIN],
  ["a my.cnf section", `[client]\npassword=${PW_PLAIN}`, PW_PLAIN],
  ["an OAuth 1 token secret", `oauth_token_secret=${rnd(AN, 40, 121)}`, rnd(AN, 40, 121)],
  ["a private key passed by name", `PaymentGateway.configure(merchantId: "m1", privateKey: "${rnd(HEX, 32, 122)}")`, rnd(HEX, 32, 122)],
  ["an Unreal Steamworks publisher key", `[Steamworks]\nWebApiPublisherKey=${rnd(HEX, 32, 123).toUpperCase()}`, rnd(HEX, 32, 123).toUpperCase()],
  ["an Unreal Perforce section", `[Perforce]\nPassword=${PW_PLAIN}`, PW_PLAIN],
  ["an Unreal crash submission token", `[Backtrace]\nSubmitToken=${rnd(HEX, 64, 124)}`, rnd(HEX, 64, 124)],
  ["an API key in a query", `https://api.example.com/v2/send?apikey=${rnd(AN, 24, 105)}&to=x`, rnd(AN, 24, 105)],
  ["a session cookie", `cookie: session=${rnd(AN, 40, 106)}; path=/`, rnd(AN, 40, 106)],
  ["an HMAC key in a call", `signature = hmac.new(b"${rnd(AN, 32, 107)}", msg, "sha256")`, rnd(AN, 32, 107)],
  ["a MongoDB replica set URI", `mongodb://admin:${PW_PLAIN}@db1:27017,db2:27017/?replicaSet=rs0`, PW_PLAIN],
  ["a SQL Server URI", `sqlserver://sa:${PW}@localhost:1433?database=app`, PW],
  ["a quoted database URL", `DATABASE_URL="postgres://app:${PW}@db:5432/app?sslmode=disable"`, PW],
  ["a YAML binary tag", `secret: !!binary ${btoa(`${PW}xyz1`)}`, btoa(`${PW}xyz1`)],
  ["an Unreal PlayFab developer key", `[/Script/PlayFabShared.PlayFabSharedSettings]\nDeveloperSecretKey=${rnd(UP, 40, 65)}`, rnd(UP, 40, 65)],
  ["an Unreal Horde token", `[Horde]\nServerAuthToken=${TOK}`, TOK],
  ["a password of random folders", `https://api.example.com/oauth?refresh_token=fpba/beef/3x&scope=read`, "fpba/beef/3x"],
  ["a password at a made-up address", `SMTP_PASSWORD=kq.zx@mw.de`, "kq.zx@mw.de"],
  ["a password of title-case letters", `password: "Xkqv Zmwp Bbrt"`, "Xkqv Zmwp Bbrt"],
  ["curl continued onto the user's line", `curl -k -X POST https://ci.example.com/rest/v2/caches \\\n  -H 'Content-type: text/plain' \\\n  -u developer:${PW_PLAIN}`, PW_PLAIN],
  ["curl.exe continued in PowerShell", `curl.exe https://ci.example.com/api \`\n  --user "deploy:${PW}"`, PW],
  ["a password flag on a continued line", `mysql --host=db \\\n  --password=${PW_PLAIN} app`, PW_PLAIN],
];

// Secrets known by their shape alone.
const JKS = btoa(bytes(0xfe, 0xed, 0xfe, 0xed, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, ...randomBytes(60, 50)));
const SEC1 = btoa(bytes(0x30, 0x77, 0x02, 0x01, 0x01, 0x04, 0x20, ...randomBytes(60, 51)));
const SA_JSON = btoa(`{\n  "type": "service_account",\n  "project_id": "p",\n  "private_key_id": "${rnd(HEX, 40, 52)}",\n  "private_key": "-----BEGIN PRIVATE KEY-----\\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC${rnd(B64, 40, 53)}\\n-----END PRIVATE KEY-----\\n"\n}`);
const DOCKERCONFIG = btoa(`{"auths":{"registry.example.com":{"auth":"${btoa(`ci:${PW}`)}"}}}`);
const UNKNOWN_PREFIXED = j("mxp", "_live_", rnd(AN, 24, 54));
const DOTTED = j(rnd(AN, 12, 55), ".", rnd(AN, 24, 56), ".", rnd(URLSAFE, 32, 57));
const URLSAFE_TOKEN = rnd(URLSAFE, 43, 58);

const SHAPE_FORMS: readonly Form[] = [
  ["an unknown vendor's prefixed token in prose", `rotate ${UNKNOWN_PREFIXED} after the audit`, UNKNOWN_PREFIXED],
  ["a base64 Java key store", `keystore.jks: ${JKS}`, JKS],
  ["a base64 SEC 1 EC key", `ec: "${SEC1}"`, SEC1],
  ["a base64 service account file", `  credentials.json: ${SA_JSON}`, SA_JSON],
  ["a base64 Docker config", `  .dockerconfigjson: ${DOCKERCONFIG}`, DOCKERCONFIG],
  ["a dotted three-part token", `value: ${DOTTED}`, DOTTED],
  ["a URL-safe base64 token", `"${URLSAFE_TOKEN}"`, URLSAFE_TOKEN],
  ["a webhook's random path", `webhook: https://hooks.example.com/hooks/${rnd(AN, 32, 108)}`, rnd(AN, 32, 108)],
  ["a base58 key", `pk = "${rnd(BASE58, 88, 109)}"`, rnd(BASE58, 88, 109)],
  ["a generic private key block", ["-----BEGIN ED25519 PRIVATE KEY-----", rnd(B64, 64, 59), "-----END ED25519 PRIVATE KEY-----"].join("\n"), rnd(B64, 64, 59)],
];


/** Texts that look like secrets and are not. */
const LOOK_ALIKES: ReadonlyArray<readonly [string, string]> = [
  ["a short commit hash", `fixup! ${rnd(HEX, 7, 70)} keep the old order`],
  ["a pinned base image", `FROM node:20-alpine@sha256:${rnd(HEX, 64, 71)}`],
  ["a Cargo.lock checksum", `checksum = "${rnd(HEX, 64, 72)}"`],
  ["a poetry.lock hash", `    {file = "requests-2.31.0.tar.gz", hash = "sha256:${rnd(HEX, 64, 73)}"},`],
  ["a pnpm lock integrity", `    resolution: {integrity: sha512-${rnd(B64, 86, 74)}==}`],
  ["a composer.lock reference", `            "reference": "${rnd(HEX, 40, 75)}",`],
  ["a subresource integrity attribute", `<script src="/x.js" integrity="sha384-${rnd(B64, 64, 76)}" crossorigin="anonymous"></script>`],
  ["a C# Guid attribute", `[assembly: Guid("${GUID}")]`],
  ["an Unreal project id", `[/Script/EngineSettings.GeneralProjectSettings]\nProjectID=${rnd(HEX, 32, 77).toUpperCase()}`],
  ["an Unreal struct GUID", `PersistentGuid=${rnd(HEX, 32, 78).toUpperCase()}`],
  ["an Unreal asset path", `GameDefaultMap=/Game/Maps/Frontend/L_Frontend.L_Frontend`],
  ["an Unreal class path", `DefaultPawnClass=/Game/Characters/Hero/BP_HeroCharacter.BP_HeroCharacter_C`],
  ["an Unreal external actor file", `Content/__ExternalActors__/Maps/L_Main/4/XK/${rnd(UP, 22, 79)}.uasset`],
  ["an Unreal console variable", `r.Shadow.Virtual.Enable=1\nr.BasePassOutputsVelocity=True`],
  ["an Unreal redirect", `+ActiveClassRedirects=(OldClassName="PasswordWidget",NewClassName="/Script/Game.CredentialEntryWidget")`],
  ["a font data URI", `src: url(data:font/woff2;base64,d09GMgABAAAAA${rnd(B64, 160, 80)}) format("woff2");`],
  ["an SVG data URI", `icon: "data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmci${rnd(B64, 80, 81)}"`],
  ["a source map", `{"version":3,"sources":["a.ts"],"mappings":"AAAA,SAASA,GAAG,CAAC,CAAC;IACZ,OAAO,CAAC,CAAC;AACX,CAAC"}`],
  ["a key header constant in Python", `OPENSSH_HEADER = b"-----BEGIN OPENSSH PRIVATE KEY-----"`],
  ["a key header in a pattern", `const PEM = /-----BEGIN (?:RSA |EC )?PRIVATE KEY-----[\\s\\S]+?-----END/;`],
  ["an SSH public key", `ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI${rnd(B64, 43, 82)} dev@laptop`],
  ["an RSA public key in authorized_keys", `ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQ${rnd(B64, 200, 83)} ci@build`],
  ["a French i18n string", `"passwordLabel": "Mot de passe oublié ?",`],
  ["a German i18n string", `"tokenExpired": "Ihre Sitzung ist abgelaufen. Bitte melden Sie sich erneut an."`],
  ["a Japanese i18n string", `"password": "パスワード",`],
  ["a Spanish label", `"Password": "Contraseña",`],
  ["a German label", `"password": "Kennwort",`],
  ["a type name", `export class PasswordField extends React.Component<PasswordFieldProps> {`],
  ["a C# property", `public string Password { get; set; }`],
  ["a Go struct field", "	Password string `json:\"password,omitempty\"`"],
  ["a Python signature", `def login(username: str, password: str) -> TokenResponse:`],
  ["a SQL column", `  password_digest VARCHAR(255) NOT NULL,`],
  ["a schema rule", `  password: z.string().min(12).max(128),`],
  ["an Actions secret reference", `          password: \${{ secrets.REGISTRY_PASSWORD }}`],
  ["a CloudFormation reference", `      MasterUserPassword: !Ref DatabasePassword`],
  ["a Terraform reference", `  password = data.aws_secretsmanager_secret_version.db.secret_string`],
  ["a Ruby env fetch", `  config.api_key = ENV.fetch("SENDGRID_API_KEY")`],
  ["a Docker secret file", `DB_PASSWORD_FILE=/run/secrets/db_password`],
  ["a shell substitution", `export DB_PASSWORD=$(cat /run/secrets/db_password)`],
  ["an empty test fixture", `  password: ""`],
  ["a placeholder in a sample", `API_KEY=your-api-key-here`],
  ["an environment lookup in Python", `password = os.environ.get("DB_PASSWORD", "")`],
  ["a getenv with a name", `token := os.Getenv("GITHUB_TOKEN")`],
  ["a curl with variables", `curl -u "$NEXUS_USER:$NEXUS_PASSWORD" https://nexus.example.com`],
  ["a k8s secret reference", `            secretKeyRef:\n              name: db-credentials\n              key: password`],
  ["a package.json field", `  "private": true,\n  "access": "public",`],
  ["an OAuth grant", `grant_type=client_credentials&scope=read`],
  ["a UUID request id", `"traceId": "${GUID}"`],
  ["a checksummed address", `const TREASURY = "0x${rnd("0123456789abcdefABCDEF", 40, 84)}";`],
  ["a password policy", `PASSWORD_MIN_LENGTH=12`],
  ["a translated key binding", `"secretKeyBinding": "Strg+Umschalt+K"`],
  ["a mixed-case identifier", `const handleResetPasswordSubmitButtonClick = () => {};`],
  ["a port mapping", `docker run -p 8080:80 nginx`],
  ["mysql asking for its password", `mysql -u root -p`],
  ["an HTML password field", `<input type="password" name="password" placeholder="Password">`],
  ["an empty passphrase", `ssh-keygen -t ed25519 -N "" -f deploy_key`],
  ["a package named like a password", `"@types/passport": "^1.0.16",`],
  ["a bypass flag", `const bypass = "cacheOnlyMode2024";`],
  ["a render pass", `"renderPass": "BasePass2"`],
  ["a Spanish i18n string", `"password_too_short": "La contraseña debe tener al menos 8 caracteres",`],
  ["an OAuth endpoint", `token_endpoint: https://oauth2.googleapis.com/token`],
  ["an Unreal login flag", `bAllowPasswordLogin=True`],
  ["an Unreal action mapping", `+ActionMappings=(ActionName="Pause",bShift=False,Key=Escape)`],
  ["an Unreal cook directory", `+DirectoriesToAlwaysCook=(Path="/Game/UI/Password")`],
  ["an Unreal graph pin", `CustomProperties Pin (PinId=${rnd(HEX, 32, 85).toUpperCase()},PinName="Password",PinType.PinCategory="string")`],
  ["an Unreal engine association", `"EngineAssociation": "{8B3E1A7C-2D4F-4E6A-9B8C-7D6E5F4A3B2C}",`],
  ["a gettext catalogue", `msgid "Password"\nmsgstr "Mot de passe"`],
  ["SVG path data", `<path d="M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2z"/>`],
  ["a hashed chunk name", `<script src="/static/js/main.7f3a9c2b1d4e5f60.chunk.js"></script>`],
  ["a form test of a password", `if (password.length < 8) return "too short";`],
  ["a hash call", `user.password = hash(password, salt);`],
  ["a login call with variables", `const { token } = await login(username, password);`],
  ["a credential built from variables", `new NetworkCredential(user, password)`],
  ["a Django hasher list", `PASSWORD_HASHERS = ["django.contrib.auth.hashers.Argon2PasswordHasher"]`],
  ["a UUID lookup key", `key: ${GUID}`],
  ["an nginx key file", `ssl_certificate_key /etc/nginx/ssl/server.key;`],
  ["an rsync secrets file", `password file /etc/rsyncd.secrets`],
  ["a SQL bind parameter", `CREATE USER app IDENTIFIED BY :password;`],
  ["a pre-commit option", `pass_filenames: false`],
  ["a certificate block", pem("CERTIFICATE", BODY.slice(0, 2))],
  ["a public key block", pem("PUBLIC KEY", [`MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE${rnd(B64, 28, 110)}`, `${rnd(B64, 36, 111)}==`])],
  ["a PGP public key block", pem("PGP PUBLIC KEY BLOCK", ["", BODY[0]])],
  ["a base64 certificate in a Kubernetes secret", `ca.crt: ${btoa(`${pem("CERTIFICATE", BODY.slice(0, 1))}\n`)}`],
  ["a base64 DER public key", `"publicKey": "${btoa(String.fromCharCode(0x30, 0x59, 0x30, 0x13, 0x06, 0x07, ...randomBytes(60, 112)))}"`],
  ["a key header in a condition", `if (pem.includes("-----BEGIN PRIVATE KEY-----")) {`],
  ["a key footer in a message", `throw new Error("expected -----END RSA PRIVATE KEY-----");`],
  ["a JPEG data URI", `<img src="data:image/jpeg;base64,/9j/4AAQSkZJRgABAQ${rnd(B64, 200, 113)}">`],
  ["a MongoDB object id", `objectId: ObjectId("${rnd(HEX, 24, 114)}")`],
  ["an ETag", `"etag": "W/\\"${rnd(HEX, 32, 115)}\\""`],
  ["a Gerrit change id", `Change-Id: I${rnd(HEX, 40, 116)}`],
  ["a transaction hash", `"tx": "0x${rnd(HEX, 64, 117)}"`],
  ["an alphabet constant", `const CHARSET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";`],
  ["a CSRF template", `<meta name="csrf-token" content="{{ csrf_token() }}">`],
  ["a nonce of a test", `nonce = "${rnd(AN, 16, 118)}"`],
  ["a field declaration", `private key: string;`],
  ["a jest flag", `"test": "jest --passWithNoTests",`],
  ["an environment fallback", `password: process.env.DB_PASS ?? "",`],
  ["an ERB template", `"password": "<%= ENV['DB_PASSWORD'] %>",`],
  ["an Ansible variable", `password = {{ vault_db_password }}`],
  ["base64 of a text without a secret", `  nginx.conf: ${btoa("server {\n  listen 80;\n  root /srv/www;\n}\n")}`],
  ["a signature file's comment in base64", `for (const bad of ["", "not a key", "${btoa("untrusted comment: x\nRWQ")}"])`],
  ["a PNG in base64 without a data URI", `const RED = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJ${rnd(B64, 40, 119)}";`],
  ["a test name", `TEST_F(ProviderHttp, AnAnswerIsReadUpTo32MiBAndALongerOneIsRefused) {`],
  ["an app setting without a secret", `  <add key="SmtpPort" value="587" />`],
  ["a Spring reference", `spring.datasource.password=\${DB_PASSWORD}`],
  ["kubectl --from-file", `kubectl create secret generic db --from-file=password=./password.txt`],
  ["docker run -e passing a name", `docker run -e POSTGRES_PASSWORD postgres`],
  ["openssl reading the environment", `openssl pkcs12 -export -passout env:P12_PASS -out cert.p12`],
  ["unzip -p to stdout", `unzip -p release.zip notes.txt`],
  ["a my.cnf option about passwords", `[mysqld]\npassword_history=5`],
  ["an Unreal Steam app id", `[Steamworks]\nSteamAppId=480`],
  ["an Unreal net driver", `[/Script/Engine.GameEngine]\n+NetDriverDefinitions=(DefName="GameNetDriver",DriverClassName="OnlineSubsystemSteam.SteamNetDriver")`],
  ["an Unreal Blueprint node", `Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name="K2Node_CallFunction_3" ExportPath="/Script/BlueprintGraph.K2Node_CallFunction'/Game/UI/WBP_Login.WBP_Login:EventGraph.K2Node_CallFunction_3'"`],
  ["an Unreal function reference", `FunctionReference=(MemberParent="/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'",MemberName="ValidatePassword")`],
  ["a password placeholder", `Password="Password"`],
  ["password rules for a form", `"passwordRules": "minlength: 12; required: lower; required: upper; required: digit;"`],
  ["a token type hint", `token_type_hint=access_token`],
  ["a test of a token", `assert resp.json()["access_token"] == token`],
  ["a header name constant", `const AUTH_HEADER = "Authorization";`],
  ["a header name option", `apiKeyHeaderName: "X-Api-Key",`],
  ["prose naming a secret", `No secret here.\nThe token expires after an hour.`],
];

// A second set, written apart from the rules: vendors, languages and config
// formats the tables above do not name.
const b64 = (text: string) => Buffer.from(text, "binary").toString("base64");
const OPENAI = j("sk-", "proj-", rnd(URLSAFE, 48, 200), "T3Blbk", "FJ", rnd(URLSAFE, 48, 201));
const ANTHROPIC = j("sk-", "ant-api03-", rnd(URLSAFE, 93, 202), "AA");
const VAULT = j("hv", "s.", rnd(AN, 90, 203));
const DO_TOKEN = j("do", "p_v1_", rnd(HEX, 64, 204));
const ATLASSIAN = j("ATA", "TT3xFfGF0", rnd(URLSAFE, 170, 205), "=", rnd(HEX.toUpperCase(), 8, 206));
const SQUARE = j("EAAA", "E", rnd(URLSAFE, 59, 207));
const TELEGRAM = j("5831794726", ":", "AA", rnd(URLSAFE, 33, 208));
const DATABRICKS = j("da", "pi", rnd(HEX, 32, 209));
const POSTMAN = j("PM", "AK-", rnd(HEX, 24, 210), "-", rnd(HEX, 34, 211));
const LINEAR = j("lin", "_api_", rnd(AN, 40, 212));
const PULUMI = j("pu", "l-", rnd(HEX, 40, 213));
const DOPPLER = j("dp", ".st.", "prd.", rnd(AN, 40, 214));
const SENTRY_AUTH = j("sntry", "s_", "eyJpYXQiOjE3MDI", rnd(B64, 120, 215));
const NEWRELIC = j("NR", "AK-", rnd(UP, 27, 216));
const TFC = j(rnd(AN, 14, 217), ".atlas", "v1.", rnd(URLSAFE, 67, 218));
const AGE = j("AGE-", "SECRET-KEY-1", rnd("QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L", 58, 219));
const GOOGLE_OAUTH = j("GOC", "SPX-", rnd(URLSAFE, 28, 220));
const MAPBOX = j("sk", ".eyJ1Ijoi", rnd(URLSAFE, 50, 221), ".", rnd(URLSAFE, 22, 222));
const STRIPE_RESTRICTED = j("rk", "_live_", rnd(AN, 99, 223));
const TAILSCALE = j("tsk", "ey-auth-", rnd(AN, 12, 224), "CNTRL-", rnd(AN, 32, 225));
const GROQ = j("gs", "k_", rnd(AN, 52, 226));
const REPLICATE = j("r8", "_", rnd(AN, 37, 227));
const SLACK_APP = j("xa", "pp-1-", "A05QH7Z3P2L", "-", "5871234567890", "-", rnd(HEX, 64, 228));
const GHS = j("gh", "s_", rnd(AN, 36, 229));
const GLRT = j("gl", "rt-", rnd(URLSAFE, 20, 230));
const SHOPIFY_PAT = j("shp", "at_", rnd(HEX, 32, 231));
const NETLIFY = j("nf", "p_", rnd(AN, 36, 232));
const PLANETSCALE = j("psc", "ale_tkn_", rnd(URLSAFE, 43, 233));
const SUPABASE = j("sb", "p_", rnd(HEX, 40, 234));
const JFROG = j("AK", "Cp8", rnd(AN, 69, 235));
const MAILGUN = j("key-", rnd(HEX, 32, 236));
const MAILCHIMP = j(rnd(HEX, 32, 237), "-us21");
const TWILIO_SK = j("S", "K", rnd(HEX, 32, 238));
const AZURE_STORAGE = j(rnd(B64, 86, 239), "==");
const FCM = j("AAAA", rnd(URLSAFE, 7, 240), ":APA91b", rnd(URLSAFE, 134, 241));
const DYNATRACE = j("dt0", "c01.", rnd(UP, 24, 242), ".", rnd(UP, 64, 243));
const WG_KEY = j(rnd(B64, 43, 244).slice(0, 42), "E=");
const PASS_A = j("Tr0ub4dor", "&", rnd(AN, 6, 245));
const PASS_B = j("w1nter", rnd(AN, 10, 246), "!");
const HEXKEY = rnd(HEX, 64, 247);
const APIKEY = rnd(AN, 32, 248);
const BCRYPT = j("$2y$10$", rnd(`${AN}./`, 53, 249));

const MORE_FORMS: readonly Form[] = [
  ["an OpenAI project key in Python", `client = OpenAI(api_key="${OPENAI}")`, OPENAI],
  ["an Anthropic key in a shell export", `export ANTHROPIC_API_KEY=${ANTHROPIC}`, ANTHROPIC],
  ["a Vault token in a header", `curl -H "X-Vault-Token: ${VAULT}" https://vault.internal:8200/v1/secret/data/app`, VAULT],
  ["a DigitalOcean token in Terraform", `provider "digitalocean" {\n  token = "${DO_TOKEN}"\n}`, DO_TOKEN],
  ["an Atlassian API token in Jira config", `jira.api.token: ${ATLASSIAN}`, ATLASSIAN],
  ["a Square access token in Swift", `let squareClient = SquareClient(accessToken: "${SQUARE}")`, SQUARE],
  ["a Telegram bot token in Lua", `local bot = telegram.new("${TELEGRAM}")`, TELEGRAM],
  ["a Databricks token in a profile", `[DEFAULT]\nhost = https://adb-1234.azuredatabricks.net\ntoken = ${DATABRICKS}`, DATABRICKS],
  ["a Postman key in a JSON-escaped string", `"{\\"collection\\": 1, \\"apiKey\\": \\"${POSTMAN}\\"}"`, POSTMAN],
  ["a Linear key in Elixir config", `config :tracker, linear_key: "${LINEAR}"`, LINEAR],
  ["a Pulumi token in GitHub Actions", `    env:\n      PULUMI_ACCESS_TOKEN: ${PULUMI}`, PULUMI],
  ["a Doppler token in a systemd unit", `[Service]\nEnvironment="DOPPLER_TOKEN=${DOPPLER}"`, DOPPLER],
  ["a Sentry auth token in .sentryclirc", `[auth]\ntoken=${SENTRY_AUTH}`, SENTRY_AUTH],
  ["a New Relic user key in Kotlin", `private val newRelic = NewRelicClient("${NEWRELIC}")`, NEWRELIC],
  ["a Terraform Cloud token in .terraformrc", `credentials "app.terraform.io" {\n  token = "${TFC}"\n}`, TFC],
  ["an age secret key file", `# created: 2024-03-01T10:00:00Z\n# public key: age1ql3z7hjy54pw3hyww5ayyfg7zqgvc7w3j2elw8zmrj2kg5sfn9aqmcac8p\n${AGE}`, AGE],
  ["a Google OAuth client secret in JSON", `{"installed":{"client_id":"1234-abc.apps.googleusercontent.com","client_secret":"${GOOGLE_OAUTH}"}}`, GOOGLE_OAUTH],
  ["a Mapbox secret token in Scala", `val mapbox = MapboxClient.builder().accessToken("${MAPBOX}").build()`, MAPBOX],
  ["a Stripe restricted key in a diff line", `+STRIPE_KEY = "${STRIPE_RESTRICTED}"`, STRIPE_RESTRICTED],
  ["a Tailscale auth key in a Helm values file", `tailscale:\n  authKey: ${TAILSCALE}`, TAILSCALE],
  ["a Groq key in R", `Sys.setenv(GROQ_API_KEY = "${GROQ}")`, GROQ],
  ["a Replicate token in Haskell", `replicateToken :: Text\nreplicateToken = "${REPLICATE}"`, REPLICATE],
  ["a Slack app token in Perl", `my $slack = Slack->new(token => '${SLACK_APP}');`, SLACK_APP],
  ["a GitHub app token in a Jenkinsfile", `withEnv(["GH_TOKEN=${GHS}"]) {\n  sh 'gh release create v1'\n}`, GHS],
  ["a GitLab runner token in config.toml", `[[runners]]\n  name = "build-01"\n  token = "${GLRT}"`, GLRT],
  ["a Shopify admin token in a Groovy map", `def shop = [domain: 'acme.myshopify.com', adminToken: '${SHOPIFY_PAT}']`, SHOPIFY_PAT],
  ["a Netlify token in a Makefile", `NETLIFY_AUTH_TOKEN ?= ${NETLIFY}\ndeploy:\n\tnetlify deploy --prod`, NETLIFY],
  ["a PlanetScale token in CMake", `set(PSCALE_SERVICE_TOKEN "${PLANETSCALE}")`, PLANETSCALE],
  ["a Supabase token in a diff line", `+      SUPABASE_ACCESS_TOKEN: "${SUPABASE}"`, SUPABASE],
  ["an Artifactory key in a Gradle properties file", `artifactory_password=${JFROG}`, JFROG],
  ["a Mailgun key in a Python call", `requests.post(url, auth=("api", "${MAILGUN}"))`, MAILGUN],
  ["a Mailchimp key in PHP", `$mc = new MailchimpMarketing\\ApiClient(); $mc->setConfig(['apiKey' => '${MAILCHIMP}', 'server' => 'us21']);`, MAILCHIMP],
  ["a Twilio API key secret pair", `TWILIO_API_KEY=${TWILIO_SK}`, TWILIO_SK],
  ["an Azure storage connection string", `DefaultEndpointsProtocol=https;AccountName=acmeassets;AccountKey=${AZURE_STORAGE};EndpointSuffix=core.windows.net`, AZURE_STORAGE],
  ["an FCM server key in a header", `Authorization: key=${FCM}`, FCM],
  ["a Dynatrace token in a YAML list", `- name: DT_API_TOKEN\n  value: ${DYNATRACE}`, DYNATRACE],
  ["a WireGuard private key", `[Interface]\nAddress = 10.0.0.2/24\nPrivateKey = ${WG_KEY}`, WG_KEY],
  ["a kubeconfig client key", `users:\n- name: admin\n  user:\n    client-key-data: ${b64(pem("RSA PRIVATE KEY", BODY.slice(0, 2)))}`, b64(pem("RSA PRIVATE KEY", BODY.slice(0, 2))).slice(0, 40)],
  ["a JWK private exponent", `{"kty":"RSA","n":"${rnd(URLSAFE, 86, 250)}","e":"AQAB","d":"${rnd(URLSAFE, 86, 251)}"}`, rnd(URLSAFE, 86, 251)],
  ["an MQTT URL", `broker: mqtts://sensor01:${PASS_A}@mqtt.acme.io:8883`, PASS_A],
  ["a Redis URL with a user in Go", `rdb := redis.NewClient(mustParse("rediss://default:${PASS_B}@cache.acme.io:6380/0"))`, PASS_B],
  ["an ADO.NET string in C#", `var cs = "Server=tcp:db.acme.net,1433;Initial Catalog=Shop;User ID=shop_app;Password=${PASS_A};Encrypt=True;";`, PASS_A],
  ["an LDAP bind in Spring properties", `spring.ldap.username=cn=admin,dc=acme,dc=io\nspring.ldap.password=${PASS_B}`, PASS_B],
  ["an Apache LDAP bind password", `AuthLDAPBindDN "cn=svc,dc=acme,dc=io"\nAuthLDAPBindPassword ${PASS_A}`, PASS_A],
  ["an nginx Basic header", `proxy_set_header Authorization "Basic ${b64(`deploy:${PASS_A}`)}";`, b64(`deploy:${PASS_A}`)],
  ["a Postfix sasl_passwd line", `[smtp.sendgrid.net]:587 apikey:${PASS_B}`, PASS_B],
  ["an SMTP block in YAML", `smtp:\n  host: smtp.acme.io\n  user: noreply@acme.io\n  pass: ${PASS_A}`, PASS_A],
  ["an .htpasswd bcrypt line", `deploy:${BCRYPT}`, BCRYPT],
  ["an Ansible connection password", `[web]\nweb01 ansible_host=10.0.0.5 ansible_user=root ansible_password=${PASS_B}`, PASS_B],
  ["a Helm values database password", `postgresql:\n  auth:\n    postgresPassword: ${PASS_A}`, PASS_A],
  ["an Unreal C++ key in TEXT()", `const FString ApiKey = TEXT("${APIKEY}");`, APIKEY],
  ["an Unreal C++ secret as a TCHAR pointer", `static const TCHAR* ClientSecret = TEXT("${APIKEY}");`, APIKEY],
  ["an Unreal C++ password in TEXT()", `FString Password = TEXT("${PASS_A}");`, PASS_A],
  ["an Unreal C++ password in FString(TEXT())", `const FString DbPassword = FString(TEXT("${PASS_B}"));`, PASS_B],
  ["a Qt password literal", `const QString password = QStringLiteral("${PASS_B}");`, PASS_B],
  ["an R assignment", `cfg$password <- "${PASS_A}"`, PASS_A],
  ["an Unreal config write with a secret", `GConfig->SetString(TEXT("OnlineSubsystemEOS"), TEXT("ClientSecret"), TEXT("${APIKEY}"), GEngineIni);`, APIKEY],
  ["an Unreal ini analytics key", `[Analytics]\nProviderModuleName=AnalyticsET\nApiKeyET=${APIKEY}`, APIKEY],
  ["an Unreal ini hex encryption key", `[/Script/Acme.AcmeNetSettings]\nPacketHandlerKey=${HEXKEY}`, HEXKEY],
  ["a Swift keychain fallback", `let password = "${PASS_A}"`, PASS_A],
  ["a Scala case class config", `DbConfig(url = "jdbc:postgresql://db/app", user = "app", password = "${PASS_B}")`, PASS_B],
  ["a Lua table", `local cfg = { db_user = "app", db_pass = "${PASS_A}" }`, PASS_A],
  ["a password in a JSON-escaped string", `"settings": "{\\"db\\":{\\"password\\":\\"${PASS_B}\\"}}"`, PASS_B],
  ["a key in a JSON payload held in a JS string", `const body = '{\\'apiKey\\': \\'${APIKEY}\\'}';`, APIKEY],
  ["a secret in a removed diff line", `-    client_secret: ${APIKEY}`, APIKEY],
];

const MORE_LOOK_ALIKES: readonly (readonly [string, string])[] = [
  ["an Unreal struct GUID in parts", `PackageGuid=(A=1863482187,B=1138946371,C=-1792118537,D=908221302)`],
  ["an Unreal persistent GUID", `PersistentGuid=${rnd(HEX.toUpperCase(), 32, 300)}`],
  ["an Unreal DDC key", `Cached: MATERIALSHADER_${rnd(HEX.toUpperCase(), 40, 301)}_SM6`],
  ["a cache key naming its digest", `key: SHADERMAP_${rnd(HEX, 32, 314)}_PCD3D_SM6`],
  ["a Pipfile.lock hash", `"hashes": ["sha256:${rnd(HEX, 64, 302)}"]`],
  ["a flake.lock narHash", `"narHash": "sha256-${rnd(B64, 43, 303)}=",`],
  ["a Terraform lock hash", `    "h1:${rnd(B64, 43, 304)}=",\n    "zh:${rnd(HEX, 64, 305)}",`],
  ["a Package.resolved revision", `"revision" : "${rnd(HEX, 40, 306)}",`],
  ["a mix.lock entry", `"jason": {:hex, :jason, "1.4.1", "${rnd(HEX, 64, 307)}", [:mix], [], "hexpm", "${rnd(HEX, 64, 308)}"},`],
  ["a Gradle verification checksum", `<sha256 value="${rnd(HEX, 64, 309)}" origin="Generated by Gradle"/>`],
  ["a sha256sum listing", `${rnd(HEX, 64, 310)}  quorvane-1.4.0-x86_64.AppImage`],
  ["a CSP script hash", `Content-Security-Policy: script-src 'self' 'sha256-${rnd(B64, 43, 311)}='`],
  ["a .NET public key token", `<Reference Include="System.Web.Mvc, Version=5.2.3.0, Culture=neutral, PublicKeyToken=31bf3856ad364e35" />`],
  ["an SSH host key fingerprint", `ED25519 key fingerprint is SHA256:${rnd(B64, 43, 312)}.`],
  ["a GPG fingerprint", `gpg --recv-keys ${rnd(HEX.toUpperCase(), 40, 313)}`],
  ["the AWS documentation example key id", `aws_access_key_id = AKIAIOSFODNN7EXAMPLE`],
  ["a React key prop", `<Row key={item.id} token={theme.tokens.primary} />`],
  ["a token limit", `max_tokens=1024, temperature=0.2`],
  ["a tokenizer name", `tokenizer = AutoTokenizer.from_pretrained("bert-base-uncased")`],
  ["a private package flag", `"private": true,`],
  ["a passwordless option", `auth:\n  passwordless: true\n  mfa: required`],
  ["a password length setting", `PASSWORD_MIN_LENGTH = 12`],
  ["an nginx access log", `access_log /var/log/nginx/access.log combined;`],
  ["a Vault path", `vault kv get -field=password secret/data/prod/db`],
  ["an HMAC test vector", `// RFC 4231 test case 2\nconst key = "Jefe";\nconst data = "what do ya want for nothing?";`],
  ["a Kotlin password field", `val password: String by lazy { prefs.getString("password", "") ?: "" }`],
  ["a Swift keychain query", `let query: [String: Any] = [kSecClass as String: kSecClassGenericPassword, kSecAttrAccount as String: account]`],
  ["an Unreal key binding", `+ActionMappings=(ActionName="OpenInventory",bShift=False,bCtrl=False,Key=Tab)`],
  ["an Unreal localized label", `const FText PasswordLabel = LOCTEXT("PasswordLabel", "Enter your password");`],
  ["an R password read", `password <- readline(prompt = "Password: ")`],
  ["a Haskell bind of a prompt", `password <- getLine`],
  ["an Unreal C++ config read", `GConfig->GetString(TEXT("OnlineSubsystemEOS"), TEXT("ClientSecret"), ClientSecret, GEngineIni);`],
  ["a diff line adding a secret reference", `+      API_TOKEN: \${{ secrets.API_TOKEN }}`],
  ["an empty password in a JSON-escaped string", `"settings": "{\\"db\\":{\\"password\\":\\"\\"}}"`],
  ["a referenced password in a JSON-escaped string", `"settings": "{\\"password\\":\\"\${DB_PASSWORD}\\"}"`],
  ["a query token's next parameter", `GET /v1/items?page=2&sort=asc&per_page=50`],
  ["a systemd credential load", `[Service]\nLoadCredential=db-password:/etc/acme/db-password`],
  ["a diff header naming a 40-character path", `diff --git a/copy0/bench/support/secretGrepPatterns.ts b/copy0/bench/support/secretGrepPatterns.ts`],
  ["an import of a nested module", `import { GeneralPage } from "src/components/settings2/GeneralPage";`],
  ["an Unreal asset path", `Mesh=/Game/Characters/Heroes3/Meshes/SK_Knight.SK_Knight`],
  ["a URL path", `fetch("https://api.example.com/v2/Projects/Items/AttachmentsList")`],
  ["a Vault path", `vault_secret: secret/data/prod/db`],
  ["a secret's mounted file", `DB_PASSWORD=/run/secrets/db_password`],
  ["a key file named in a config", `secret_key_base: config/master.key`],
  ["a password file in the home folder", `password: ~/.config/acme/password.txt`],
  ["a validation message", `'password' => 'The password must be at least 8 characters.',`],
  ["a command's output as the value", "DB_PASSWORD=`vault kv get -field=password secret/db` ./migrate"],
  ["a command's output in docker's environment", "docker run -e SUMO_ACCESS_KEY=`etcdctl get /sumo/access_key` app"],
  ["a name for what holds the secrets", `  keyVaultToStoreSecrets: cmp2-qat-1208358310`],
  ["NuGet's documented sample password", `<add key="ClearTextPassword" value="33f!!lloppa" />`],
  ["prose about how credentials are kept", "The token is configurable, the password is required and the api key is rotated."],
  ["Python's test for none", "    if password is None or token is not None:"],
  ["a Kubernetes value from a secret", "env:\n  - name: DB_PASSWORD\n    valueFrom:\n      secretKeyRef:\n        name: db\n        key: password"],
  ["a Kubernetes value a variable holds", "env:\n  - name: API_TOKEN\n    value: ${API_TOKEN}"],
  ["a key block around a word", [j("-----BEGIN ", "PRIVATE KEY-----"), "anything", j("-----END ", "PRIVATE KEY-----")].join("\n")],
  ["a YAML block of prose under another name", "description: |\n  Enter your password and the token\n  your admin gave you.\npassword: ${DB_PASSWORD}"],
  ["a YAML block under a credential's name holding a reference", "password: |\n  ${DB_PASSWORD}\nuser: app"],
  ["a block ended by the next key", "token: >-\n  {{ .Values.token }}\nurl: https://example.com/api/v1/items"],
  ["a triple-quoted docstring", 'def login(password: str = "") -> None:\n    """\n    Signs in with the password the user gave.\n    """'],
  ["a typed parameter's default from the environment", "const password: string = process.env.DB_PASSWORD ?? '';"],
  ["a typed value that is a variable", "const password: string = userInput;"],
  ["a command setting a secret from the environment", 'gh secret set DB_PASSWORD --body "$DB_PASSWORD"'],
  ["constants naming their own text", '#define SSH_AUTH_PUBLICKEY "publickey"\n#define SSH_AUTH_KEYBOARD_INTERACTIVE "keyboard-interactive"'],
  ["a URL's host and port after its user", '"user:pass@example.com:9191/resource?query=q&foo=bar"'],
  ["objects a store keeps by their digest", `    "test-objects/8b/${rnd(HEX, 38, 320)}",\n    "objects/4c/${rnd(HEX, 62, 321)}",`],
];

describe("known shapes in the places they are used", () => {
  it.each(KNOWN_SHAPE_FORMS)("%s", (...form) => expectCaught(form));
});

describe("credentials known by their name, in every common syntax", () => {
  it.each(BOUND_FORMS)("%s", (...form) => expectCaught(form));
});

describe("secrets known by their shape", () => {
  it.each(SHAPE_FORMS)("%s", (...form) => expectCaught(form));
});

describe("long lines", () => {
  it("a base64 run of megabytes is read without running out of stack", () => {
    const line = `const FONT = "d09GMgABAAAAA${rnd(B64, 1_999_999, 120)}";`;
    expect(() => found(line)).not.toThrow();
  });
});

describe("look-alikes stay unflagged", () => {
  it.each(LOOK_ALIKES)("%s", (_form, text) => {
    expect(found(text).map((f) => `${f.patternId}: ${f.matchedText}`)).toEqual([]);
  });
});

describe("forms from vendors and languages the rules were not written from", () => {
  it.each(MORE_FORMS)("%s", (...form) => expectCaught(form));
});

describe("more look-alikes stay unflagged", () => {
  it.each(MORE_LOOK_ALIKES)("%s", (_form, text) => {
    expect(found(text).map((f) => `${f.patternId}: ${f.matchedText}`)).toEqual([]);
  });
});
