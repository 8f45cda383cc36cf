// The repository the asset benchmarks open in the window: packages committed one version at a time.
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";

/** A new repository under `home`; `put` commits `source` as `file` and returns the commit's hash. */
export function assetRepository(home, env) {
  const git = (cwd, args) => execFileSync("git", args, { cwd, env, maxBuffer: 1 << 30, encoding: "utf8" }).trim();
  const repo = join(home, "repos", "assets");
  mkdirSync(join(repo, "Content"), { recursive: true });
  git(repo, ["init", "-q", "-b", "main"]);
  git(repo, ["config", "user.name", "Bench"]);
  git(repo, ["config", "user.email", "bench@example.com"]);
  const put = (source, file, message) => {
    copyFileSync(source, join(repo, file));
    git(repo, ["add", "-A"]);
    git(repo, ["commit", "-qm", message]);
    return git(repo, ["rev-parse", "HEAD"]);
  };
  return { repo, put };
}
