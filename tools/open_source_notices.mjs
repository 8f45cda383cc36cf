// Generates the open-source notices the about page shows: the page's npm
// packages (the production dependencies recorded in package-lock.json) and
// the Debian packages of the libraries the back-end links, with each one's
// licence and its rights-holder lines. Run by the page build.
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

/** Debian packages of the libraries the program links directly. */
export const LINKED_DEBIAN_PACKAGES = [
  "libwebkit2gtk-4.1-0",
  "libjavascriptcoregtk-4.1-0",
  "libgtk-3-0",
  "libglib2.0-0",
  "libsoup-3.0-0",
  "libsecret-1-0",
  "libfmt9",
  "libbrotli1",
  "libsodium23",
  "libcurl4",
  "libstdc++6",
  "libc6",
];

const COPYRIGHT_LINE = /^\s*(?:copyright\b|\(c\)|©)/i;

function rightsHolders(text, limit = 3) {
  const lines = text.split(/\r?\n/).map((l) => l.trim()).filter((l) => COPYRIGHT_LINE.test(l));
  return [...new Set(lines)].slice(0, limit);
}

function licenceFileText(folder) {
  if (!existsSync(folder)) return "";
  const file = readdirSync(folder).find((name) => /^(licen[cs]e|copying)(\.|$)/i.test(name));
  return file ? readFileSync(join(folder, file), "utf8") : "";
}

function repositoryOf(meta) {
  const repo = typeof meta.repository === "string" ? meta.repository : meta.repository?.url;
  if (!repo) return null;
  return repo.replace(/^git\+/, "").replace(/\.git$/, "").replace(/^git:\/\//, "https://").replace(/^github:/, "https://github.com/");
}

export function npmEntries(root) {
  const lock = JSON.parse(readFileSync(join(root, "package-lock.json"), "utf8"));
  const entries = [];
  for (const [path, info] of Object.entries(lock.packages ?? {})) {
    if (!path || info.dev || info.devOptional || !path.startsWith("node_modules/")) continue;
    const name = path.slice(path.lastIndexOf("node_modules/") + "node_modules/".length);
    const folder = join(root, path);
    let meta = {};
    try {
      meta = JSON.parse(readFileSync(join(folder, "package.json"), "utf8"));
    } catch {
      // not installed: the lock file still names version and licence
    }
    entries.push({
      name,
      version: info.version ?? meta.version ?? "",
      license: info.license ?? meta.license ?? "UNKNOWN",
      holders: rightsHolders(licenceFileText(folder)),
      repository: repositoryOf(meta),
    });
  }
  return entries.sort((a, b) => a.name.localeCompare(b.name));
}

function debianVersion(pkg) {
  try {
    return execFileSync("dpkg-query", ["-W", "-f=${Version}", pkg], { encoding: "utf8" }).trim();
  } catch {
    return "";
  }
}

/** The licence of the "Files: *" stanza of a machine-readable Debian copyright file, else the first one named. */
export function debianLicence(text) {
  const stanzas = text.split(/\n\s*\n/);
  const main = stanzas.find((s) => /^Files:\s*\*\s*$/m.test(s)) ?? stanzas.find((s) => /^License:/m.test(s)) ?? "";
  return main.match(/^License:\s*(.+)$/m)?.[1].trim() ?? "see copyright file";
}

export function debianEntries(packages = LINKED_DEBIAN_PACKAGES) {
  return packages
    .map((pkg) => {
      const file = `/usr/share/doc/${pkg}/copyright`;
      if (!existsSync(file)) return null;
      const text = readFileSync(file, "utf8");
      const holders = text.match(/^Copyright:.*$(?:\n[ \t]+.+$)*/m)?.[0]
        .replace(/^Copyright:\s*/, "")
        .split("\n")
        .map((l) => l.trim())
        .filter(Boolean)
        .slice(0, 3) ?? [];
      return { name: pkg, version: debianVersion(pkg), license: debianLicence(text), holders, repository: null };
    })
    .filter(Boolean);
}

/** A licence file's own text, kept as written: Markdown's marks in it are shown, not read. */
function literal(text) {
  return text.replace(/[\\`*_{}[\]<>#|~!]/g, "\\$&");
}

/** One package as a list item, each rights-holder line and the repository on a line of its own. */
function entryText(e) {
  const lines = [`- **${literal(e.name)}** ${literal(e.version)} — ${literal(e.license)}`];
  for (const h of e.holders) lines.push(`  ${literal(h)}`);
  if (e.repository) lines.push(`  <${e.repository}>`);
  return lines.join("\\\n");
}

// The about page renders this text as Markdown. It is made anew by every page
// build from package-lock.json and the installed Debian copyright files, so a
// change belongs in this generator, never in the text.
export function openSourceNoticesText(root) {
  const ui = npmEntries(root);
  const backEnd = debianEntries();
  return [
    "# Open-source software notices",
    "",
    "Quorvane is built with open-source software, used under the licences listed below. Each project's",
    "rights notices are reproduced as they appear in its licence file; the full licence texts ship with",
    "each project's sources at the linked repository.",
    "",
    `## User interface (${ui.length} packages)`,
    "",
    ...ui.map(entryText),
    "",
    `## Back-end (${backEnd.length} packages)`,
    "",
    ...backEnd.map(entryText),
    "",
  ].join("\n");
}

/** Vite plug-in: `virtual:open-source-notices` is the notices text. */
export function openSourceNoticesPlugin(root) {
  const id = "virtual:open-source-notices";
  return {
    name: "open-source-notices",
    resolveId: (source) => (source === id ? "\0" + id : null),
    load: (resolved) => (resolved === "\0" + id ? `export default ${JSON.stringify(openSourceNoticesText(root))};` : null),
  };
}
