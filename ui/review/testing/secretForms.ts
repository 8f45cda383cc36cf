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
];

function keyForms(): SecretForm[] {
  const forms: SecretForm[] = [];
  KEY_KINDS.forEach(([name, label, headers], i) => {
    for (const withEnd of [true, false]) {
      const body = keyBody(i * 2 + (withEnd ? 1 : 0) + 7, 12);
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

export function secretForms(): SecretForm[] {
  const password = j("Tr0ub4dor", "&3horse");
  const awsKey = j("AK", "IAQWERTYUIOPASDFGH");
  const stripe = j("sk", "_live_", "51HxYzAbCdEfGhIjKlMnOpQr");
  const token = j("gh", "p_", "Z9y8X7w6V5u4T3s2R1q0P9o8N7m6L5k4J3i2");
  return [
    ...keyForms(),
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
