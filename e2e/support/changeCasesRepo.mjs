// A small repository with one commit per kind of change that a diff view must
// not hide: a 630 KB one-line file, a mode change alone, line endings alone, a
// symbolic link replaced by a file, a file replaced by a folder, a file whose
// name is Latin-1 rather than UTF-8 ("caf\xe9.txt", also changed in the working
// tree); and an untracked nested repository in its working tree.
import { chmodSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { git } from "./historyRepo.mjs";

export const LONG_LINE_BYTES = 630_000;

export function makeChangeCasesRepo() {
  const repo = mkdtempSync(join(tmpdir(), "quorvane-cases-"));
  const write = (path, text) => {
    mkdirSync(join(repo, path, ".."), { recursive: true });
    writeFileSync(join(repo, path), text);
  };
  const commit = (message) => {
    git(repo, "add", "-A");
    git(repo, "commit", "-q", "-m", message);
    return git(repo, "rev-parse", "HEAD").trim();
  };
  git(repo, "init", "-q", "-b", "main");
  git(repo, "config", "user.name", "Test Author");
  git(repo, "config", "user.email", "author@example.com");
  git(repo, "config", "core.autocrlf", "false");
  write("project.json", '{"name":"demo"}\n');
  write("run.sh", "#!/bin/sh\necho run\n");
  write("notes.txt", "first line\nsecond line\nthird line\n");
  write("target.txt", "the file the link points at\n");
  write("thing", "a file that becomes a folder\n");
  write("src/app.ts", "/* The app.\n * return values are checked\n */\nexport function run(): number {\n  return 1;\n}\n");
  symlinkSync("target.txt", join(repo, "link"));
  const base = commit("Start the demo");

  // One line of LONG_LINE_BYTES - 1 characters and its line feed: many small entries, padded to the size.
  let line = "{";
  for (let i = 0; line.length < LONG_LINE_BYTES - 64; i++) line += `"k${i}":{"v":${i},"on":true},`;
  line += `"pad":"${"x".repeat(LONG_LINE_BYTES - 1 - line.length - 9)}"}`;
  write("project.json", `${line}\n`);
  const longLine = commit("Write the whole project as one line");

  chmodSync(join(repo, "run.sh"), 0o755);
  const chmod = commit("Make the run script executable");

  write("notes.txt", "first line\r\nsecond line\r\nthird line\r\n");
  const crlf = commit("Use Windows line endings in the notes");

  unlinkSync(join(repo, "link"));
  write("link", "now a plain file\n");
  const linkToFile = commit("Replace the link with a file");

  rmSync(join(repo, "thing"));
  write("thing/a.txt", "first file in the folder\n");
  write("thing/b.txt", "second file in the folder\n");
  const fileToFolder = commit("Replace the file with a folder");

  write("src/app.ts", "/* The app.\n * return values are checked twice\n */\nexport function run(): number {\n  return 2;\n}\n");
  const code = commit("Return two");

  // The name's bytes as an old Latin-1 tool wrote them: not valid UTF-8.
  const latin1Path = Buffer.concat([Buffer.from(`${repo}/caf`), Buffer.from([0xe9]), Buffer.from(".txt")]);
  writeFileSync(latin1Path, "bonjour from a Latin-1 name\n");
  const latin1Name = commit("Add a file named in Latin-1");
  writeFileSync(latin1Path, "bonjour from a Latin-1 name\nau revoir from the working tree\n");

  mkdirSync(join(repo, "inner"));
  git(join(repo, "inner"), "init", "-q", "-b", "main");
  write("inner/readme.txt", "a repository of its own\n");

  return {
    repo,
    commits: { base, longLine, chmod, crlf, linkToFile, fileToFolder, code, latin1Name },
    /** The Latin-1 name as every list shows it. */
    latin1Shown: "caf\ufffd.txt",
    cleanup: () => rmSync(repo, { recursive: true, force: true }),
  };
}
