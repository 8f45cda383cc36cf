// A fresh repository whose staged change is this project's own text sources,
// copied under new folders round after round until it reaches the size asked
// for, with two planted credentials in deploy.env: the change a user reviews
// after adding a large tree of code.
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const projectRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

/** The planted GitHub token, built in parts so no scanner of this project's sources sees it whole. */
export const PLANTED_TOKEN = ["gh", "p_"].join("") + "Zq9Xw8Vu7T".repeat(3) + "s6R5p4";

/** Builds the repository at `repo` (git run with `env`); resolves to the staged diff's text. */
export function largeSourceChange(repo, env, megabytes) {
  const git = (cwd, args) => execFileSync("git", args, { cwd, env, maxBuffer: 1 << 30, encoding: "utf8" });
  mkdirSync(repo, { recursive: true });
  git(repo, ["init", "-q"]);
  writeFileSync(join(repo, "README.md"), "large change\n");
  git(repo, ["add", "."]);
  git(repo, ["commit", "-qm", "base"]);
  const sources = git(projectRoot, ["ls-files", "-z", "--", "*.ts", "*.tsx", "*.cpp", "*.hpp", "*.mjs", "*.md", "*.cmake", "*.json"])
    .split("\0")
    .filter((p) => p && !p.startsWith("ui/i18n/locales/") && !p.endsWith("package-lock.json"));
  let bytes = 0;
  for (let copy = 0; bytes < megabytes * 1024 * 1024; copy += 1) {
    for (const path of sources) {
      const from = join(projectRoot, path);
      const info = statSync(from, { throwIfNoEntry: false });
      if (!info?.isFile() || info.size > 512 * 1024) continue;
      const to = join(repo, `copy${copy}`, path);
      mkdirSync(dirname(to), { recursive: true });
      writeFileSync(to, readFileSync(from));
      bytes += info.size;
      if (bytes >= megabytes * 1024 * 1024) break;
    }
  }
  writeFileSync(join(repo, "deploy.env"), `GITHUB_TOKEN=${PLANTED_TOKEN}\nAWS_SECRET_ACCESS_KEY=${["wJalrXUtnFEMI/K7MDENG/", "bPxRfiCYzEXAMPLEKE"].join("")}\n`);
  git(repo, ["add", "-A"]);
  return git(repo, ["diff", "--cached", "--no-color", "--no-ext-diff"]);
}
