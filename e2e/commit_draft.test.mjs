// The commit message the user is writing, in the real window on two real
// repositories: kept per repository across tab switches, repository switches,
// a reload and a restart, until it is committed; after a commit the right
// pane and the "Uncommitted changes" dot follow the tree git left.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "./lib/program.mjs";
import { openThroughDialog, reloadWindow } from "./support/mainWindowRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const answerFile = join(home, "dialog-answer");

let program;
const { page, shot, click, rowButton, typeInto, until } = windowActions(() => program);
const summary = () => page("return document.querySelector('[data-testid=commit-summary]').value");
const description = () => page("return document.querySelector('[data-testid=commit-description]').value");

function makeRepo(name) {
  const dir = join(home, "repos", name);
  mkdirSync(dir, { recursive: true });
  git(dir, "init", "-q");
  writeFileSync(join(dir, "a.txt"), "a\n");
  writeFileSync(join(dir, "b.txt"), "b\n");
  git(dir, "add", ".");
  git(dir, "commit", "-qm", "Initial");
  writeFileSync(join(dir, "a.txt"), "a changed\n");
  writeFileSync(join(dir, "b.txt"), "b changed\n");
  return dir;
}

let alpha;
let beta;

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  alpha = makeRepo("alpha");
  beta = makeRepo("beta");
  writeFileSync(answerFile, alpha);
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answerFile } });
  await openThroughDialog(program.session);
});

after(async () => {
  await program?.stop();
  cleanup();
});

/** Commits once the button takes a click (a refresh still running keeps it disabled). */
const commit = async () => {
  await until("return !document.querySelector('[data-testid=commit-button]').disabled");
  await click("[data-testid=commit-button]");
};

/** A commit's refreshes all run before the box clears; on a busy machine that takes a while. */
const afterCommit = (script) => waitFor(program.session, script, { timeout: 90000 });

const showRepo = async (path) => {
  await until(`return !!document.querySelector('[data-repo="${path}"]')`);
  await page(`document.querySelector('[data-repo="${path}"]').click(); return true;`);
  await until(`return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === "${path.split("/").pop()}"`);
  await until("return !!document.querySelector('[data-testid=commit-summary]')");
};

describe("the commit message draft", () => {
  it("survives tab switches, a second repository, switching back, a reload and a restart", async () => {
    await until("return !!document.querySelector('[data-testid=commit-summary]')");
    await typeInto("[data-testid=commit-summary]", "Draft for alpha");
    await typeInto("[data-testid=commit-description]", "Why alpha changes");

    await click("[data-tab=commits]");
    await until("return !document.querySelector('[data-testid=commit-summary]')");
    await click("[data-tab=local]");
    await until("return !!document.querySelector('[data-testid=commit-summary]')");
    assert.equal(await summary(), "Draft for alpha");
    assert.equal(await description(), "Why alpha changes");

    // A second repository has a draft of its own.
    writeFileSync(answerFile, beta);
    await page("document.querySelector(\"[aria-label='Add Repository']\").click(); return true;");
    await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === 'beta'");
    await until("return !!document.querySelector('[data-testid=commit-summary]')");
    assert.equal(await summary(), "");
    await typeInto("[data-testid=commit-summary]", "Draft for beta");

    await showRepo(alpha);
    assert.equal(await summary(), "Draft for alpha");
    await shot("commit-draft-kept");

    await reloadWindow(program.session);
    await until("return document.querySelector('[data-testid=commit-summary]')?.value === 'Draft for alpha'");

    await program.stop();
    program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answerFile } });
    await until("return !!document.querySelector('[data-testid=sidebar-current-branch]')");
    await page("document.querySelector('[data-tab=local]').click(); return true;");
    await until("return document.querySelector('[data-testid=commit-summary]')?.value === 'Draft for alpha'");
    assert.equal(await description(), "Why alpha changes");
    await showRepo(beta);
    assert.equal(await summary(), "Draft for beta");
  });

  it("is cleared by its commit, and the right pane and the dirty dot follow the new tree", async () => {
    await showRepo(alpha);
    await until("return !!document.querySelector('[data-group=Unstaged] [data-file=\"a.txt\"]')");
    await rowButton('[data-group=Unstaged] [data-file="a.txt"]', "Stage");
    await until("return !!document.querySelector('[data-group=Staged] [data-file=\"a.txt\"]')");
    await click('[data-group=Staged] [data-file="a.txt"]');
    await until("return (document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? '').includes('a changed')");

    await commit();
    await afterCommit("return document.querySelector('[data-testid=commit-summary]').value === '' && !document.querySelector('[data-group=Staged] [data-file]')");
    assert.equal(git(alpha, "log", "-1", "--format=%B"), "Draft for alpha\n\nWhy alpha changes");
    // The committed file's diff is gone from the right pane; b.txt keeps the tree dirty.
    await until("return (document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? '').includes('Select a file to preview changes')");
    assert.equal(await page("return !!document.querySelector('[data-testid=status-dirty]')"), true);

    await rowButton('[data-group=Unstaged] [data-file="b.txt"]', "Stage");
    await until("return !!document.querySelector('[data-group=Staged] [data-file=\"b.txt\"]')");
    await typeInto("[data-testid=commit-summary]", "Commit b");
    await commit();
    await afterCommit("return !document.querySelector('[data-testid=status-dirty]')");
    assert.equal(git(alpha, "status", "--porcelain"), "");
    await shot("commit-clean-tree");

    // The other repository's draft was never touched.
    await showRepo(beta);
    assert.equal(await summary(), "Draft for beta");
  });
});
