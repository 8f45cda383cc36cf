// A repository in a fresh temporary folder with one commit on main: a.txt, "one".
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** Runs git in `repo` as the test's own author, returning what it printed. */
export function gitAsTester(repo, ...args) {
  return execFileSync("git", ["-c", "user.name=E2E", "-c", "user.email=e2e@example.invalid", ...args], { cwd: repo }).toString();
}

/** Makes the repository under a temporary folder named from `prefix`; the caller removes it. */
export function oneCommitRepo(prefix) {
  const repo = mkdtempSync(join(tmpdir(), prefix));
  gitAsTester(repo, "init", "-q", "-b", "main");
  writeFileSync(join(repo, "a.txt"), "one\n");
  gitAsTester(repo, "add", "a.txt");
  gitAsTester(repo, "commit", "-q", "-m", "first");
  return repo;
}
