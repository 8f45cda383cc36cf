// The working tree and the remotes in hard states, in the real window: a remote
// that never answers (ended by Cancel and by the silence limit, with the window
// and another repository usable meanwhile), conflicts stopped by a merge, a
// rebase and a cherry-pick, resolved and continued, unstaging before the first
// commit, an edit made outside shown once the window gains focus, and a pull on
// diverged branches. Every step is checked with git.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { launch, temporaryHome } from "./lib/program.mjs";
import { openThroughDialog } from "./support/mainWindowRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const tryGit = (cwd, ...args) => {
  try {
    git(cwd, ...args);
    return true;
  } catch {
    return false;
  }
};

let program;
let silent;
const connections = [];
const root = join(home, "repos");
const answerFile = join(home, "dialog-answer");
const repo = (name) => join(root, name);

const { page, shot, click, clickText, typeInto, until } = windowActions(() => program);
const inGroup = (title, file) => `[data-group="${title}"] [data-file="${file}"]`;
const shown = (selector) => until("return !!document.querySelector(arguments[0])", selector);
const gone = (selector) => until("return !document.querySelector(arguments[0])", selector);
const paneText = () => page("return document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? ''");
/** A toolbar action's failure, on the header's line (cut to its first 40 characters), and nowhere else. */
const headerErrorShown = async (text) => {
  await until("const e = document.querySelector('[data-testid=sidebar-error]'); return !!e && e.textContent.startsWith(arguments[0]);", text.slice(0, 40));
  assert.equal(await page("return !!document.querySelector('[data-testid=local-error]')"), false);
};
/** The window gaining focus, as when the user comes back from another program. */
const focusWindow = () => page("window.dispatchEvent(new Event('blur')); window.dispatchEvent(new Event('focus')); return true;");
/** Opens another repository through Add Repository and the folder dialog. */
async function addRepository(path) {
  writeFileSync(answerFile, path);
  await click("[aria-label='Add Repository']");
  await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === arguments[0]", path.split("/").pop());
  await page("document.querySelector('[data-tab=local]').click(); return true;");
}
const switchTo = async (path) => {
  await click(`[data-repo="${path}"]`);
  await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === arguments[0]", path.split("/").pop());
};

function conflictRepo(name) {
  const work = repo(name);
  mkdirSync(work, { recursive: true });
  git(work, "init", "-q");
  writeFileSync(join(work, "c.txt"), "base\n");
  writeFileSync(join(work, "other.txt"), "other\n");
  git(work, "add", ".");
  git(work, "commit", "-qm", "base");
  git(work, "branch", "feature");
  writeFileSync(join(work, "c.txt"), "ours\n");
  git(work, "commit", "-qam", "ours");
  git(work, "checkout", "-q", "feature");
  writeFileSync(join(work, "c.txt"), "theirs\n");
  git(work, "commit", "-qam", "theirs");
  git(work, "checkout", "-q", "main");
  return work;
}

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  mkdirSync(root, { recursive: true });
  // A remote that accepts and never answers.
  silent = createServer((socket) => connections.push(socket));
  await new Promise((resolve) => silent.listen(0, "127.0.0.1", resolve));
  const far = repo("far");
  mkdirSync(far);
  git(far, "init", "-q");
  writeFileSync(join(far, "a.txt"), "a\n");
  git(far, "add", ".");
  git(far, "commit", "-qm", "base");
  git(far, "remote", "add", "origin", `git://127.0.0.1:${silent.address().port}/far.git`);
  writeFileSync(join(far, "a.txt"), "a edited\n");
  // A second repository to work in meanwhile.
  const near = repo("near");
  mkdirSync(near);
  git(near, "init", "-q");
  writeFileSync(join(near, "n.txt"), "n\n");
  git(near, "add", ".");
  git(near, "commit", "-qm", "base");
  writeFileSync(join(near, "n.txt"), "n edited\n");
  for (const name of ["merging", "rebasing", "picking", "picking-ours"]) conflictRepo(name);
  // main deleted gone.txt, feature changed it: merging feature stops on a modify/delete conflict.
  const modifyDelete = repo("modify-delete");
  mkdirSync(modifyDelete);
  git(modifyDelete, "init", "-q");
  writeFileSync(join(modifyDelete, "gone.txt"), "base\n");
  git(modifyDelete, "add", ".");
  git(modifyDelete, "commit", "-qm", "base");
  git(modifyDelete, "branch", "feature");
  git(modifyDelete, "rm", "-q", "gone.txt");
  git(modifyDelete, "commit", "-qm", "delete it");
  git(modifyDelete, "checkout", "-q", "feature");
  writeFileSync(join(modifyDelete, "gone.txt"), "changed\n");
  git(modifyDelete, "commit", "-qam", "change it");
  git(modifyDelete, "checkout", "-q", "main");
  mkdirSync(repo("fresh"));
  git(repo("fresh"), "init", "-q");
  // A clone whose branch and upstream have diverged.
  const upstream = repo("upstream.git");
  git(root, "init", "-q", "--bare", upstream);
  git(root, "clone", "-q", upstream, repo("diverged"));
  writeFileSync(join(repo("diverged"), "a.txt"), "a\n");
  git(repo("diverged"), "add", ".");
  git(repo("diverged"), "commit", "-qm", "base");
  git(repo("diverged"), "push", "-q", "origin", "main");
  git(root, "clone", "-q", upstream, repo("elsewhere"));
  writeFileSync(join(repo("elsewhere"), "b.txt"), "theirs\n");
  git(repo("elsewhere"), "add", ".");
  git(repo("elsewhere"), "commit", "-qm", "theirs");
  git(repo("elsewhere"), "push", "-q", "origin", "main");
  writeFileSync(join(repo("diverged"), "c.txt"), "mine\n");
  git(repo("diverged"), "add", ".");
  git(repo("diverged"), "commit", "-qm", "mine");

  writeFileSync(answerFile, near);
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answerFile } });
  await openThroughDialog(program.session);
  await addRepository(far);
});

after(async () => {
  await program?.stop();
  for (const socket of connections) socket.destroy();
  silent?.close();
  cleanup();
});

describe("a remote that never answers", () => {
  it("shows the fetch's progress with Cancel while the window and another repository stay usable, and Cancel ends it", async () => {
    await shown(inGroup("Unstaged", "a.txt"));
    await clickText("Fetch");
    await shown("[data-testid=network-progress][data-kind=fetch]");
    await until("return document.querySelector('[data-testid=network-progress]') !== null");
    await until("return document.querySelector('button[aria-label=Pull]').disabled");
    await typeInto("[data-testid=commit-summary]", "typed while fetching");
    await until("return !document.querySelector('[data-testid=commit-summary]').disabled");
    await shot("network-progress-cancel");

    await switchTo(repo("near"));
    assert.equal(await page("return !!document.querySelector('[data-testid=network-progress]')"), false);
    await shown(inGroup("Unstaged", "n.txt"));
    await page(`document.querySelector('${inGroup("Unstaged", "n.txt")}').querySelector('button[title=Stage]').click(); return true;`);
    await shown(inGroup("Staged", "n.txt"));
    await typeInto("[data-testid=commit-summary]", "Commit while the other repository fetches");
    await click("[data-testid=commit-button]");
    await until("return !document.querySelector('[data-group=Staged] [data-file]')");
    assert.equal(git(repo("near"), "log", "-1", "--format=%s"), "Commit while the other repository fetches");

    await switchTo(repo("far"));
    await shown("[data-testid=network-progress][data-kind=fetch]");
    await click("[data-testid=network-cancel]");
    await gone("[data-testid=network-progress]");
    await headerErrorShown("The fetch was cancelled.");
    assert.equal(await page("return document.querySelector('button[aria-label=Fetch]').disabled"), false);
  });

  it("ends a push that prints nothing for the silence limit with a clear message", async () => {
    await click("[data-testid=toolbar-settings]");
    await shown("[data-testid=network-silence]");
    await typeInto("[data-testid=network-silence]", "5");
    await page("document.querySelector('[data-testid=network-silence]').dispatchEvent(new FocusEvent('focusout', { bubbles: true })); return true;");
    await page("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true;");
    await gone("[data-testid=settings-modal]");
    await clickText("Push");
    await shown("[data-testid=network-progress][data-kind=push]");
    await headerErrorShown("The push was stopped: the remote sent nothing for 5 seconds.");
    await gone("[data-testid=network-progress]");
  });
});

describe("conflicts", () => {
  const conflictShown = async (work) => {
    await shown(inGroup("Conflicts", "c.txt"));
    assert.equal(await page("return !!document.querySelector('[data-group=Staged] [data-file=\"c.txt\"], [data-group=Unstaged] [data-file=\"c.txt\"]')"), false);
    await typeInto("[data-testid=commit-summary]", "resolution");
    await until("return document.querySelector('[data-testid=commit-button]').disabled && !!document.querySelector('[data-testid=commit-blocked]')");
    await click(inGroup("Conflicts", "c.txt"));
    await until("return [...document.querySelectorAll('[data-testid=local-diff-pane] *')].some((e) => e.textContent.startsWith('<<<<<<<'))");
    // Marked resolved with its markers still in, the file is staged only after a question.
    await page(`document.querySelector('${inGroup("Conflicts", "c.txt")} [data-testid=mark-resolved]').click(); return true;`);
    await until("return (document.querySelector('[role=dialog]')?.textContent ?? '').includes('still holds conflict markers')");
    await clickText("Cancel");
    await gone("[role=dialog]");
    assert.equal(git(work, "diff", "--name-only", "--diff-filter=U"), "c.txt");
    writeFileSync(join(work, "c.txt"), "resolved\n");
    await page(`document.querySelector('${inGroup("Conflicts", "c.txt")} [data-testid=mark-resolved]').click(); return true;`);
    await gone("[data-group=Conflicts]");
    await shown(inGroup("Staged", "c.txt"));
    // The pane follows the file into the staged list: its resolution, no conflict markers.
    await until("return (document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? '').includes('resolved')");
    assert.equal((await paneText()).includes("<<<<<<<"), false);
  };

  it("a stopped merge shows its conflict group; resolved and committed, the banner is gone", async () => {
    const work = repo("merging");
    await addRepository(work);
    assert.equal(tryGit(work, "merge", "-q", "feature"), false);
    writeFileSync(join(work, "other.txt"), "other changed too\n");
    await focusWindow();
    await shown("[data-testid=operation-banner]");
    await shot("conflict-group");
    await conflictShown(work);
    await typeInto("[data-testid=commit-summary]", "Merge feature");
    await click("[data-testid=commit-button]");
    await until("return !document.querySelector('[data-group=Staged] [data-file]')");
    // Other changes remain, and the banner is gone all the same.
    await shown(inGroup("Unstaged", "other.txt"));
    await gone("[data-testid=operation-banner]");
    assert.equal(git(work, "rev-list", "--count", "--merges", "HEAD"), "1");
    // The right pane follows the tree the commit left: no conflict markers of before.
    await until("return (document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? '').includes('Select a file to preview changes')");
    assert.equal((await paneText()).includes("<<<<<<<"), false);
    await click(inGroup("Unstaged", "other.txt"));
    await until("return (document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? '').includes('other changed too')");
    assert.equal((await paneText()).includes("<<<<<<<"), false);
  });

  it("a modify/delete merge resolved by deleting the file keeps its banner and commit box over a clean tree, and Commit concludes it", async () => {
    const work = repo("modify-delete");
    await addRepository(work);
    assert.equal(tryGit(work, "merge", "-q", "feature"), false);
    await focusWindow();
    await shown(inGroup("Conflicts", "gone.txt"));
    await click(inGroup("Conflicts", "gone.txt"));
    rmSync(join(work, "gone.txt"));
    await page(`document.querySelector('${inGroup("Conflicts", "gone.txt")} [data-testid=mark-resolved]').click(); return true;`);
    await gone("[data-group=Conflicts]");
    // Nothing is left to stage, and git still has the merge in progress.
    assert.equal(git(work, "status", "--porcelain"), "");
    await until("return document.querySelector('[data-testid=local-placeholder]')?.textContent.includes('Your working directory is clean')");
    await shown("[data-testid=operation-banner] [data-strip=merge]");
    await until("return document.querySelector('[data-testid=commit-staged-count]')?.textContent === 'Nothing staged: committing concludes the merge'");
    assert.equal((await paneText()).includes("<<<<<<<"), false);
    await typeInto("[data-testid=commit-summary]", "Merge feature, keeping the deletion");
    await until("return !document.querySelector('[data-testid=commit-button]').disabled");
    await shot("banner-over-clean-tree");
    await click("[data-testid=commit-button]");
    await gone("[data-testid=operation-banner]");
    await gone("[data-testid=commit-box]");
    assert.equal(git(work, "log", "-1", "--format=%P").split(" ").length, 2);
    assert.equal(git(work, "log", "-1", "--format=%s"), "Merge feature, keeping the deletion");
    assert.equal(tryGit(work, "rev-parse", "-q", "--verify", "MERGE_HEAD"), false);
  });

  it("a stopped rebase shows HEAD detached and the conflict group, and continues once resolved", async () => {
    const work = repo("rebasing");
    await addRepository(work);
    assert.equal(tryGit(work, "rebase", "-q", "feature"), false);
    await focusWindow();
    await shown("[data-testid=operation-banner]");
    // git has HEAD detached while the rebase is stopped, and so does the sidebar.
    await until("return document.querySelector('[data-testid=sidebar-current-branch]')?.textContent === 'HEAD (detached)'");
    await conflictShown(work);
    await clickText("Continue");
    await gone("[data-testid=operation-banner]");
    assert.equal(git(work, "log", "-1", "--format=%s"), "ours");
    assert.equal(git(work, "branch", "--show-current"), "main");
  });

  it("a stopped cherry-pick shows the conflict group and continues once resolved", async () => {
    const work = repo("picking");
    await addRepository(work);
    assert.equal(tryGit(work, "cherry-pick", "feature"), false);
    await focusWindow();
    await shown("[data-testid=operation-banner]");
    await conflictShown(work);
    await clickText("Continue");
    await gone("[data-testid=operation-banner]");
    assert.equal(git(work, "log", "-1", "--format=%s"), "theirs");
  });

  it("a cherry-pick resolved to ours keeps its banner over the clean tree, and Continue ends it", async () => {
    const work = repo("picking-ours");
    await addRepository(work);
    const head = git(work, "rev-parse", "HEAD");
    assert.equal(tryGit(work, "cherry-pick", "feature"), false);
    await focusWindow();
    await shown(inGroup("Conflicts", "c.txt"));
    git(work, "checkout", "--ours", "c.txt");
    await page(`document.querySelector('${inGroup("Conflicts", "c.txt")} [data-testid=mark-resolved]').click(); return true;`);
    await until("return document.querySelector('[data-testid=local-placeholder]')?.textContent.includes('Your working directory is clean')");
    await shown("[data-testid=operation-banner] [data-strip=cherry-pick]");
    assert.equal(await page("return !!document.querySelector('[data-testid=commit-box]')"), false);
    await clickText("Continue");
    await gone("[data-testid=operation-banner]");
    assert.equal(tryGit(work, "rev-parse", "-q", "--verify", "CHERRY_PICK_HEAD"), false);
    assert.equal(git(work, "rev-parse", "HEAD"), head);
    assert.equal(await page("return !!document.querySelector('[data-testid=local-error]')"), false);
  });
});

describe("the working tree stays true", () => {
  it("unstages before the first commit, keeping the files, and shows an outside edit once the window gains focus", async () => {
    const work = repo("fresh");
    await addRepository(work);
    writeFileSync(join(work, "one.txt"), "1\n");
    writeFileSync(join(work, "two.txt"), "2\n");
    git(work, "add", ".");
    await focusWindow();
    await shown(inGroup("Staged", "one.txt"));
    await page(`document.querySelector('${inGroup("Staged", "one.txt")}').querySelector('button[title=Unstage]').click(); return true;`);
    await shown(inGroup("Untracked", "one.txt"));
    await clickText("Unstage All");
    await shown(inGroup("Untracked", "two.txt"));
    assert.equal(git(work, "status", "--porcelain"), "?? one.txt\n?? two.txt".trim());
    writeFileSync(join(work, "three.txt"), "3\n");
    await focusWindow();
    await shown(inGroup("Untracked", "three.txt"));
  });

  it("a pull on diverged branches offers merge or rebase, and merge joins them", async () => {
    const work = repo("diverged");
    await addRepository(work);
    await clickText("Pull");
    await shown("[data-testid=diverged-message]");
    // The choice, and of git's text only the line that says why.
    await until("return document.querySelector('[data-testid=diverged-git-line]')?.textContent === 'fatal: Need to specify how to reconcile divergent branches.'");
    assert.equal((await page("return document.querySelector('[role=dialog]').textContent")).includes("remote:"), false);
    await shot("diverged-pull-choice");
    await clickText("Merge", "document.querySelector('[role=dialog]')");
    await gone("[data-testid=diverged-message]");
    await until("return !document.querySelector('[data-testid=network-progress]')");
    assert.equal(git(work, "rev-list", "--count", "--merges", "HEAD"), "1");
    assert.equal(git(work, "rev-list", "--count", "HEAD..origin/main"), "0");
  });
});
