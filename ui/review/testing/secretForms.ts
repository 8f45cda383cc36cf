// Test fixture: credentials in every form a review can carry them, each as a
// change to stage in a test repository. Key material is generated at run time
// (no key stands in the source); `secrets` are the texts that must never reach
// a provider, `kept` the nearby texts that must still arrive.

/** Deterministic base64 lines that look like key material. */
function keyBody(seed: number, lines: number): string[] {
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  let state = seed;
  const out: string[] = [];
  for (let l = 0; l < lines; l += 1) {
    let line = "";
    const width = l === lines - 1 ? 20 : 64;
    for (let i = 0; i < width; i += 1) {
      state = (Math.imul(state, 1103515245) + 12345) >>> 0;
      line += alphabet[(state >>> 16) % 64];
    }
    out.push(l === lines - 1 ? `${line}==` : line);
  }
  return out;
}

export interface SecretForm {
  name: string;
  /** Files as committed before the change (absent: none). */
  base: Record<string, string>;
  /** Files as staged for the review. */
  staged: Record<string, string>;
  secrets: string[];
  kept: string[];
}

const KEY_KINDS: [string, string, string[]][] = [
  ["RSA", "RSA PRIVATE KEY", []],
  ["EC", "EC PRIVATE KEY", []],
  ["OPENSSH", "OPENSSH PRIVATE KEY", []],
  ["DSA", "DSA PRIVATE KEY", []],
  ["PGP", "PGP PRIVATE KEY BLOCK", ["Version: GnuPG v2", ""]],
  ["PKCS#8", "PRIVATE KEY", []],
  ["encrypted PKCS#8", "ENCRYPTED PRIVATE KEY", []],
  ["encrypted RSA", "RSA PRIVATE KEY", ["Proc-Type: 4,ENCRYPTED", "DEK-Info: AES-128-CBC,0123456789ABCDEF0123456789ABCDEF", ""]],
  ["lower-case RSA", "rsa private key", []],
];

function keyForms(): SecretForm[] {
  const forms: SecretForm[] = [];
  KEY_KINDS.forEach(([name, label, headers], i) => {
    for (const withEnd of [true, false]) {
      const body = keyBody(i * 2 + (withEnd ? 1 : 0) + 7, 12);
      // An armoured key ends with a short checksum line.
      if (label.startsWith("PGP")) body.push(`=${keyBody(i + 3, 1)[0].slice(0, 4)}`);
      const block = [`-----BEGIN ${label}-----`, ...headers, ...body, ...(withEnd ? [`-----END ${label}-----`] : [])];
      const file = `deploy/${name.replace(/[^A-Za-z0-9]/g, "_")}_${withEnd ? "end" : "open"}.conf`;
      const before = ["# deploy settings", "host = build.example.com", "port = 22"];
      const after = withEnd ? ["user = deploy", "retries = 3"] : [];
      forms.push({
        name: `${name} private key ${withEnd ? "with" : "without"} its END line`,
        base: { [file]: [...before, ...after, ""].join("\n") },
        staged: { [file]: [...before, ...block, ...after, ""].join("\n") },
        secrets: body,
        kept: withEnd ? ["host = build.example.com", "retries = 3"] : ["host = build.example.com"],
      });
    }
  });
  return forms;
}

const j = (...parts: string[]) => parts.join("");

/** A key block as its file holds it. */
export function keyBlock(label: string, seed: number, lines = 12): { block: string[]; body: string[] } {
  const body = keyBody(seed, lines);
  return { block: [`-----BEGIN ${label}-----`, ...body, `-----END ${label}-----`], body };
}

/** A 40-character secret of AWS's shape. */
const awsSecret = () => j("wJalrXUtnFEMI/K7MDENG/", "bPxRfiCYzEXAMPLEKE");

/** Credentials in the layouts they are written in: each layout's file, its secrets and the texts around them. */
export function layoutForms(): SecretForm[] {
  const added = (file: string, lines: string[], secrets: string[], kept: string[]): SecretForm => ({
    name: `${file}`,
    base: { [file]: "# settings\n" },
    staged: { [file]: ["# settings", ...lines, ""].join("\n") },
    secrets,
    kept: ["# settings", ...kept],
  });
  const asia = j("AS", "IAQWERTYUIOPASDFGH");
  const glpat = j("gl", "pat-", "x9Y8w7V6u5T4s3R2q1P0");
  const jsonPass = j("ChatJson", "Pass#77x");
  const jsonKey = j("AbCdEf", "0123456789GhIjKlMn");
  const goPass = j("g0Lang", "Passw0rd");
  const phpPass = j("php", "S3cretPass");
  const commented = j("hunter2", "Prod99");
  const django = j("django-insecure-", "k3y$w1th&symbols");
  const redis = j("redis://:", "R3disPass", "@cache.internal:6379");
  const amqp = j("amqp://guest:", "Rabb1tPass", "@mq.internal:5672");
  const https = j("https://deploy:", "HttpsPass9", "@git.example.com");
  const xapp = j("xa", "pp-1-A61I7OBEYWS-6271578556-", "b5mnlyahrz687mlr");
  const xoxe = j("xo", "xe.xoxp-1-", "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8");
  const rk = j("rk", "_live_", "51HxYzAbCdEfGhIjKlMnOpQr");
  const whsec = j("wh", "sec_", "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6");
  const pemInBase64 = btoa(keyBlock("RSA PRIVATE KEY", 91, 3).block.join("\n"));
  return [
    added(".env", [`AWS_ACCESS_KEY_ID=${asia}`, `AWS_SECRET_ACCESS_KEY=${awsSecret()}`, "REGION=eu-west-1"], [asia, awsSecret()], ["REGION=eu-west-1"]),
    added("deploy.sh", [`export AWS_SECRET_ACCESS_KEY="${awsSecret()}"`, `export GITLAB_TOKEN=${glpat}`, "echo done"], [awsSecret(), glpat], ["echo done"]),
    added("config.json", [`{"password": "${jsonPass}", "apiKey": "${jsonKey}", "port": 8080}`], [jsonPass, jsonKey], ["8080"]),
    added(
      "k8s/secret.yaml",
      ["kind: Secret", "data:", `  tls.key: ${pemInBase64}`, `password: ${commented} # rotated monthly`],
      [pemInBase64, commented],
      ["kind: Secret", "# rotated monthly"],
    ),
    added("main.go", [`password := "${goPass}"`, "fmt.Println(password)"], [goPass], ["fmt.Println(password)"]),
    added("config.php", [`$db = ['user' => 'app', 'password' => '${phpPass}'];`], [phpPass], ["'user' => 'app'"]),
    added("settings.py", [`SECRET_KEY = '${django}'`, "DEBUG = False"], [django], ["DEBUG = False"]),
    added("urls.txt", [`cache ${redis}`, `queue ${amqp}`, `mirror ${https}`], [redis, amqp, https], ["cache ", "queue "]),
    added("tokens.ts", [`const app = "${xapp}";`, `const cfg = "${xoxe}";`, `const rk = "${rk}";`, `const hook = "${whsec}";`], [xapp, xoxe, rk, whsec], [
      "const app = ",
    ]),
  ];
}

/** Key files of the formats without PEM lines: an SSH2 key and a PuTTY key. */
export function keyFileForms(): SecretForm[] {
  const ssh2 = keyBody(201, 6);
  const putty = keyBody(202, 4);
  const puttyPublic = keyBody(203, 2);
  return [
    {
      name: "SSH2 private key",
      base: {},
      staged: {
        "keys/id_ssh2": ["---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----", 'Comment: "deploy"', ...ssh2, "---- END SSH2 ENCRYPTED PRIVATE KEY ----", ""].join("\n"),
      },
      secrets: ssh2,
      kept: [],
    },
    {
      name: "PuTTY private key",
      base: {},
      staged: {
        "keys/deploy.ppk": [
          "PuTTY-User-Key-File-3: ssh-rsa",
          "Encryption: none",
          "Comment: deploy",
          "Public-Lines: 2",
          ...puttyPublic,
          "Private-Lines: 4",
          ...putty,
          "Private-MAC: 0123456789abcdef0123456789abcdef01234567",
          "",
        ].join("\n"),
      },
      secrets: putty,
      kept: [],
    },
  ];
}

/**
 * Committed keys changed so that the hunk holds body lines only: one middle
 * line of a key file changed, and a line added after the END line of a key
 * inside a YAML file. Every body line of the old and the new file is secret.
 */
export function keyHunkForms(): SecretForm[] {
  const file = keyBlock("RSA PRIVATE KEY", 301);
  const changed = [...file.block];
  // A short line among the full-width ones, as an edit may leave it.
  const replacement = keyBody(302, 1)[0];
  changed[6] = replacement;
  const yaml = keyBlock("EC PRIVATE KEY", 303, 6);
  const yamlText = (extra: string[]) => ["service:", "  tls_key: |", ...yaml.block.map((l) => `    ${l}`), ...extra, ""].join("\n");
  return [
    {
      name: "one middle line of a committed key changed",
      base: { "keys/committed_id_rsa": [...file.block, ""].join("\n") },
      staged: { "keys/committed_id_rsa": [...changed, ""].join("\n") },
      // The first secret is one the hunk shows (the follow-up question quotes it).
      secrets: [replacement, ...file.body],
      kept: [],
    },
    {
      name: "a line added after the END line of a key in YAML",
      base: { "deploy/tls.yaml": yamlText([]) },
      staged: { "deploy/tls.yaml": yamlText(["  port: 8443"]) },
      secrets: [...yaml.body].reverse(),
      kept: ["port: 8443"],
    },
  ];
}

export function secretForms(): SecretForm[] {
  const password = j("Tr0ub4dor", "&3horse");
  const awsKey = j("AK", "IAQWERTYUIOPASDFGH");
  const stripe = j("sk", "_live_", "51HxYzAbCdEfGhIjKlMnOpQr");
  const token = j("gh", "p_", "Z9y8X7w6V5u4T3s2R1q0P9o8N7m6L5k4J3i2");
  return [
    ...keyForms(),
    ...keyFileForms(),
    ...layoutForms(),
    ...keyHunkForms(),
    {
      name: "password on a context line",
      base: { "config/smtp.conf": `server = mail.example.com\nsmtp_password = "${password}"\nport = 25\n` },
      staged: { "config/smtp.conf": `server = mail.example.com\nsmtp_password = "${password}"\nport = 587\n` },
      secrets: [password],
      kept: ["port = 587", "server = mail.example.com"],
    },
    {
      name: "AWS key on a removed line",
      base: { "config/aws.ini": `[default]\naws_access_key_id = ${awsKey}\nregion = eu-west-1\n` },
      staged: { "config/aws.ini": "[default]\nregion = eu-west-1\n" },
      secrets: [awsKey],
      kept: ["region = eu-west-1"],
    },
    {
      name: "Stripe key in a file name",
      base: {},
      staged: { [`keys/${stripe}.txt`]: "rotated\n" },
      secrets: [stripe],
      kept: ["rotated"],
    },
    {
      name: "GitHub token on an added line",
      base: { "src/client.ts": "export const client = {};\n" },
      staged: { "src/client.ts": `export const client = {};\nexport const token = "${token}";\n` },
      secrets: [token],
      kept: ["export const client = {};"],
    },
  ];
}
