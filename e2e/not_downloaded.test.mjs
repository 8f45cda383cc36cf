// A partial clone whose older file content was never fetched, and a Git LFS
// asset whose object is not here, opened in the real window with the
// repository's credential helper and upload program pointing at a script:
// each reads as not downloaded with the way to get it, and the script never runs.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_AUTHOR_NAME: "Tester", GIT_AUTHOR_EMAIL: "t@example.com",
  GIT_COMMITTER_NAME: "Tester", GIT_COMMITTER_EMAIL: "t@example.com" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();

let program;
let clone;
let ranLog;
const revs = {};
const page = (script, arg) => program.session.execute(script, [arg]);
const until = (expr) => waitFor(program.session, `return ${expr}`);

async function openCommitFile(hash, file) {
  await until(`!!document.querySelector('[data-commit-hash="${hash}"]')`);
  await page(`document.querySelector('[data-commit-hash="${hash}"]').click(); return true`);
  await until(`!!document.querySelector('[data-commit-file-tree] [data-file-path="${file}"]')`);
  await page(`document.querySelector('[data-commit-file-tree] [data-file-path="${file}"]').click(); return true`);
}

describe("content that is not here", () => {
  before(async () => {
    const source = join(home, "repos", "source");
    mkdirSync(join(source, "Content"), { recursive: true });
    git(source, "init", "-q", "-b", "main");
    writeFileSync(join(source, ".gitattributes"), "*.uasset filter=lfs diff=lfs merge=lfs -text\n");
    writeFileSync(join(source, "notes.txt"), "The first draft of the notes, never fetched by the clone.\n");
    git(source, "add", "-A");
    git(source, "commit", "-qm", "First draft of the notes");
    revs.first = git(source, "rev-parse", "HEAD");
    writeFileSync(join(source, "notes.txt"), "The notes as they stand.\n");
    writeFileSync(join(source, "Content/Hero.uasset"),
      `version https://git-lfs.github.com/spec/v1\noid sha256:${"4d".repeat(32)}\nsize 48213\n`);
    git(source, "add", "-A");
    git(source, "commit", "-qm", "Add the hero asset");
    revs.asset = git(source, "rev-parse", "HEAD");
    git(source, "config", "uploadpack.allowFilter", "true");

    clone = join(home, "repos", "game");
    git(home, "-c", "protocol.file.allow=always", "clone", "-q", "--filter=blob:none", `file://${source}`, clone);
    const script = join(home, "helper.sh");
    ranLog = join(home, "ran.log");
    writeFileSync(script, `#!/bin/sh\necho "$0 $*" >> '${ranLog}'\nexit 1\n`);
    chmodSync(script, 0o755);
    for (const [key, value] of [["filter.lfs.process", "git-lfs filter-process"], ["filter.lfs.required", "true"],
      ["credential.helper", script], ["remote.origin.uploadpack", script], ["protocol.file.allow", "always"],
      ["lfs.url", "http://127.0.0.1:1/lfs"]])
      git(clone, "config", key, value);
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: clone } });
    await openRepositoryInWindow(program.session, clone);
  });
  after(async () => {
    await program?.stop();
    cleanup();
  });

  it("says an older version the partial clone never fetched is not downloaded, and how to get it", async () => {
    await openCommitFile(revs.first, "notes.txt");
    await until("document.body.innerText.includes('is not downloaded')");
    const text = await page("return document.body.innerText");
    assert.match(text, /partial clone/);
    assert.match(text, /git cat-file -e [0-9a-f]{40}/);
    assert.doesNotMatch(text, /promisor remote|transport 'file' not allowed/);
    await program.screenshot("not-downloaded-blob");
    assert.equal(existsSync(ranLog), false);
  });

  it("says an asset whose Git LFS object is not here is not downloaded", async () => {
    await openCommitFile(revs.asset, "Content/Hero.uasset");
    await until("document.body.innerText.includes('of this asset is not downloaded here')");
    await program.screenshot("not-downloaded-lfs-asset");
    assert.equal(existsSync(ranLog), false);
  });
});
