// A diff like a C project's history, generated: file headers of paths with
// "_", "-" and digits, renames and modes, C with pointers and macros, build
// scripts with download URLs, documentation prose, an API fixture with node
// ids, a minified library with event names and key fingerprints. Nothing in
// it is a secret: every finding a scan makes of it is a false alarm.
import { seededRandom } from "./namedBindings";

const WORDS = ["tests", "resources", "submod3", "three", "file_to_modify", "services", "api2", "Dockerfile_prod", "src", "main", "db",
  "migration", "V2__add_users", "decNumber", "decimal128", "jv_parse", "fuzz", "corpus", "onig-5", "libonig2_5", "solaris11-64",
  "linux64", "osx64", "jq-1", "manual", "v1", "docs", "content", "tutorial", "default", "build-aux", "m4", "ax_compare_version"];

const C_LINES = [
  "        key_defs = key_defs->keys_next;",
  "    for (struct key_def *key_defs = table->first; key_defs; key_defs = key_defs->keys_next) {",
  "        exp=dn->exponent+DECIMAL128_Bias;    // bias exponent",
  "  jv token = jv_string_fmt(\"%s\", jv_string_value(name));",
  "  if (p->tokenpos >= p->tokenlen) parser_token_grow(p);",
  "static const char *const passwd_fields[] = {\"name\", \"passwd\", \"uid\", \"gid\"};",
  "  struct passwd *pw = getpwuid(getuid());",
  "   private implementation details that can be changed or removed.  */",
  "#define AUTH_HEADER_NAME \"Authorization\"",
  "  int secret_len = strlen(secret_buf);",
  "  const char *key = jv_string_value(jv_array_get(jv_copy(keys), i));",
];

const DOC_LINES = [
  "          pass regardless of whether that option is used.",
  "    The `--seq` option lets the key pass through unchanged, and the token stream is read as JSON text.",
  "      Key fingerprint = 7F6C 7BD3 0412 AFD5 8C1A  5007 EB26 A4F8 D156 84DB",
  "  // https://github.com/jqlang/jq/security/advisories/GHSA-f946-j5j2-4w5m",
  "    wget http://www.geocities.jp/kosako3/oniguruma/archive/onig-5.9.6.tar.gz && \\",
  "    - wget http://ftp.debian.org/debian/pool/main/libo/libonig/libonig2_5.9.6-1_amd64.deb",
  "                <li><a href=\"{{root}}/download/solaris11-64/jq\">Solaris (64-bit)</a></li>",
  "    .on('click.bs.button.data-api', '[data-toggle^=\"button\"]', function (e) {",
  "      var autoToken = /\\s?auto?\\s?/i",
  "      this.suppressKeyPressRepeat = !~$.inArray(e.keyCode, [40,38,9,13,27])",
];

/** A node id of GitHub's API, old ("04:User…" in base64) or new ("C_kw…"). */
function nodeId(random: () => number): string {
  if (random() < 0.5) return btoa(`04:User${Math.floor(random() * 1e7)}`);
  const hex = Array.from({ length: 40 }, () => "0123456789abcdef"[Math.floor(random() * 16)]).join("");
  return `C_kwDOAE3WVdoAK${btoa(hex).replace(/=+$/, "")}`;
}

/** A generated diff of about `bytes` bytes. */
export function historyLikeDiff(bytes: number, seed = 1): string {
  const random = seededRandom(seed);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)];
  const path = () => Array.from({ length: 2 + Math.floor(random() * 4) }, () => pick(WORDS)).join("/");
  const parts: string[] = [];
  let size = 0;
  while (size < bytes) {
    const file = path();
    const renamed = random() < 0.1 ? path() : file;
    const lines = [`diff --git a/${file} b/${renamed}`];
    if (renamed !== file) lines.push("similarity index 91%", `rename from ${file}`, `rename to ${renamed}`);
    else if (random() < 0.2) lines.push("new file mode 100755");
    lines.push(`index ${Math.floor(random() * 0xfffffff).toString(16)}..${Math.floor(random() * 0xfffffff).toString(16)} 100644`);
    lines.push(`--- a/${file}`, `+++ b/${renamed}`, `@@ -10,12 +10,14 @@ static int ${pick(["jv_parse", "main", "process"])}(void)`);
    for (let i = 0; i < 30; i += 1) {
      const mark = pick(["+", "-", " ", " "]);
      const kind = random();
      if (kind < 0.55) lines.push(mark + pick(C_LINES));
      else if (kind < 0.9) lines.push(mark + pick(DOC_LINES));
      else lines.push(`${mark}          "node_id": "${nodeId(random)}",`);
    }
    const text = `${lines.join("\n")}\n`;
    parts.push(text);
    size += text.length;
  }
  return parts.join("");
}
