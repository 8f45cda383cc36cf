// The working-tree and repository views in the real window, on real
// repositories with a bare remote made here; every step is checked with git.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitUntil } from "./lib/program.mjs";
import { openThroughDialog, reloadWindow } from "./support/mainWindowRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

// Two 1x1 PNGs, red and blue.
const RED = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
const BLUE = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPj/HwADBwIAMCbHYQAAAABJRU5ErkJggg==";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const lines = (n, edit = {}) => Array.from({ length: n }, (_, i) => edit[i + 1] ?? `line ${i + 1}`).join("\n") + "\n";

let program;
let work;
let bare;

const { page, shot, click, clickText, rowButton, contextMenu, typeInto, until, openSection } = windowActions(() => program);
const group = (title) => `[data-group="${title}"]`;
/** A conflicted file sits in the Conflicts group until "Mark resolved" stages it. */
const markResolved = async (file) => {
  const row = `${group("Conflicts")} [data-file="${file}"]`;
  await until(`return !!document.querySelector('${row} [data-testid=mark-resolved]')`);
  await program.session.execute(`document.querySelector('${row} [data-testid=mark-resolved]').click(); return true;`);
  await until(`return !document.querySelector('${row}')`);
};

/**
 * Reloads the main window, which reopens the repository and reads it afresh; the
 * branches are read once the history is on screen, so their rows are waited for.
 */
const openRepo = async () => {
  await reloadWindow(program.session);
  await until("return !!document.querySelector('[data-branch]')");
};

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  const root = join(home, "repos");
  bare = join(root, "remote.git");
  work = join(root, "work");
  mkdirSync(root, { recursive: true });
  git(root, "init", "-q", "--bare", bare);
  git(root, "clone", "-q", bare, work);
  writeFileSync(join(work, "a.txt"), lines(40));
  writeFileSync(join(work, "b.txt"), "b\n");
  writeFileSync(join(work, "logo.png"), Buffer.from(RED, "base64"));
  git(work, "add", ".");
  git(work, "commit", "-qm", "Initial");
  git(work, "push", "-q", "-u", "origin", "main");
  git(work, "checkout", "-qb", "conflict");
  writeFileSync(join(work, "a.txt"), lines(40, { 3: "theirs" }));
  git(work, "commit", "-qam", "Conflicting change");
  git(work, "checkout", "-q", "main");
  writeFileSync(join(work, "a.txt"), lines(40, { 3: "ours" }));
  git(work, "commit", "-qam", "Our change");
  // A remote whose name holds a "/": its branch x is "a/b/x".
  git(work, "remote", "add", "a/b", bare);
  git(work, "push", "-q", "a/b", "main:refs/heads/x");
  git(work, "fetch", "-q", "a/b");
  // A stash to pop, and changes to work on: two hunks in a.txt, b.txt, a new image, an untracked file.
  writeFileSync(join(work, "c.txt"), "stashed\n");
  git(work, "add", "c.txt");
  git(work, "stash", "push", "-qm", "saved work");
  writeFileSync(join(work, "a.txt"), lines(40, { 3: "ours", 5: "edit one", 35: "edit two" }));
  writeFileSync(join(work, "b.txt"), "b changed\n");
  writeFileSync(join(work, "logo.png"), Buffer.from(BLUE, "base64"));
  writeFileSync(join(work, "new.txt"), "new\n");
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: work } });
  await openThroughDialog(program.session);
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("working tree", () => {
  it("stages and unstages files from the trees", async () => {
    await until("return !!document.querySelector('[data-group=Unstaged] [data-file=\"a.txt\"]')");
    await shot("gitops-working-tree");
    await rowButton(`${group("Unstaged")} [data-file="a.txt"]`, "Stage");
    await until("return !!document.querySelector('[data-group=Staged] [data-file=\"a.txt\"]')");
    assert.equal(git(work, "diff", "--cached", "--name-only"), "a.txt");
    await rowButton(`${group("Staged")} [data-file="a.txt"]`, "Unstage");
    await until("return !document.querySelector('[data-group=Staged] [data-file=\"a.txt\"]')");
    assert.equal(git(work, "diff", "--cached", "--name-only"), "");
  });

  it("discards a file only after the confirmation", async () => {
    await rowButton(`${group("Unstaged")} [data-file="b.txt"]`, "Discard Changes");
    await until("return !!document.querySelector('[role=dialog]')");
    await shot("gitops-discard-confirm");
    assert.equal(git(work, "status", "--porcelain", "--", "b.txt"), "M b.txt");
    await clickText("Discard Changes", "document.querySelector('[role=dialog]')");
    await until("return !document.querySelector('[data-file=\"b.txt\"]') && !document.querySelector('[role=dialog]')");
    assert.equal(git(work, "status", "--porcelain", "--", "b.txt"), "");
  });

  it("shows a changed image before and after", async () => {
    await click(`${group("Unstaged")} [data-file="logo.png"]`);
    await until("return document.querySelectorAll('[data-testid=image-compare] img').length === 2");
    const sources = await page("return [...document.querySelectorAll('[data-testid=image-compare] img')].map((i) => i.src.slice(0, 22))");
    assert.deepEqual(sources, ["data:image/png;base64,", "data:image/png;base64,"]);
    await shot("gitops-image-compare");
  });

  it("keeps the message when a hook rejects the commit, commits once it passes, and amends", async () => {
    const hook = join(work, ".git", "hooks", "pre-commit");
    writeFileSync(hook, "#!/bin/sh\necho 'hook says no' >&2\nexit 1\n");
    chmodSync(hook, 0o755);
    await rowButton(`${group("Unstaged")} [data-file="a.txt"]`, "Stage");
    await until("return !!document.querySelector('[data-group=Staged] [data-file=\"a.txt\"]')");
    await typeInto("[data-testid=commit-summary]", "Edit a");
    await click("[data-testid=commit-button]");
    await until("return (document.querySelector('[data-testid=local-error]')?.textContent ?? '').includes('hook says no')");
    assert.equal(await page("return document.querySelector('[data-testid=commit-summary]').value"), "Edit a");
    assert.equal(git(work, "log", "-1", "--format=%s"), "Our change");
    await shot("gitops-commit-rejected");
    rmSync(hook);
    await click("[data-testid=commit-button]");
    await until("return document.querySelector('[data-testid=commit-summary]').value === '' && !document.querySelector('[data-group=Staged] [data-file]')");
    assert.equal(git(work, "log", "-1", "--format=%s"), "Edit a");
    await click("[data-testid=commit-amend]");
    await until("return document.querySelector('[data-testid=commit-summary]').value === 'Edit a'");
    await typeInto("[data-testid=commit-summary]", "Edit a, amended");
    await click("[data-testid=commit-button]");
    await until("return document.querySelector('[data-testid=commit-summary]').value === ''");
    assert.equal(git(work, "log", "-1", "--format=%s"), "Edit a, amended");
    assert.equal(git(work, "rev-list", "--count", "HEAD"), "3");
  });
});

describe("sidebar", () => {
  it("pops a stash", async () => {
    await openSection("Stashes");
    await rowButton('[data-stash="0"]', "Pop stash (apply & delete)");
    await until("return !document.querySelector('[data-stash]')");
    assert.equal(git(work, "stash", "list"), "");
    assert.equal(git(work, "diff", "--cached", "--name-only", "--", "c.txt"), "c.txt");
    git(work, "reset", "-q", "--", "c.txt");
    rmSync(join(work, "c.txt"));
  });

  it("pushes the current branch and shows ahead/behind", async () => {
    await openRepo();
    await until("return (document.querySelector('[data-tracking=main]')?.textContent ?? '').includes('↑2')");
    await contextMenu('[data-branch="main"]');
    await clickText("Push");
    await until("return !document.querySelector('[data-tracking=main]')?.textContent.includes('↑')");
    assert.equal(git(work, "rev-parse", "origin/main"), git(work, "rev-parse", "HEAD"));
    assert.equal(git(bare, "rev-parse", "main"), git(work, "rev-parse", "HEAD"));
  });

  it("shows a merge conflict in the banner and aborts it", async () => {
    git(work, "stash", "push", "-q", "--include-untracked", "-m", "park");
    await openRepo();
    await contextMenu('[data-branch="conflict"]');
    await clickText("Merge 'conflict' into current");
    await clickText("Merge", "document.querySelector('[role=dialog]')");
    await until("return !!document.querySelector('[data-strip=merge]')");
    assert.ok(existsSync(join(work, ".git", "MERGE_HEAD")));
    // The commit box holds the message git prepared; the failure names the merge, not a stash.
    await page("document.querySelector('[data-tab=local]').click(); return true");
    await until("return document.querySelector('[data-testid=commit-summary]')?.value === \"Merge branch 'conflict'\"");
    assert.doesNotMatch(await page("return document.body.textContent"), /a stash that met conflicts/);
    await shot("gitops-merge-conflict");
    // A resolution made by hand and staged is named before the abort throws it away.
    writeFileSync(join(work, "a.txt"), lines(40, { 3: "resolved by hand" }));
    git(work, "add", "a.txt");
    await clickText("Abort Merge");
    await until("return document.querySelector('[data-testid=abort-merge-drops]')?.textContent === 'a.txt'");
    assert.ok(existsSync(join(work, ".git", "MERGE_HEAD")));
    await shot("gitops-abort-merge-resolutions");
    await clickText("Abort Merge", "document.querySelector('[role=dialog]')");
    await until("return !document.querySelector('[data-strip=merge]')");
    assert.ok(!existsSync(join(work, ".git", "MERGE_HEAD")));
  });

  it("creates, renames and deletes a branch", async () => {
    await rowButton('[data-section="Branches"]', "Create new branch");
    await until("return !!document.querySelector('[data-testid=new-branch-name]')");
    await typeInto("[data-testid=new-branch-name]", "feature two");
    assert.equal(await page("return document.querySelector('[data-testid=new-branch-name]').value"), "feature-two");
    await clickText("Create", "document.querySelector('[data-testid=new-branch-form]')");
    await until("return document.querySelector('[data-testid=sidebar-current-branch]').textContent === 'feature-two'");
    assert.equal(git(work, "branch", "--show-current"), "feature-two");
    await contextMenu('[data-branch="main"]');
    await clickText("Checkout 'main'");
    await until("return document.querySelector('[data-testid=sidebar-current-branch]').textContent === 'main'");
    // A name that is taken is refused in the form, in the table's words.
    await rowButton('[data-section="Branches"]', "Create new branch");
    await until("return !!document.querySelector('[data-testid=new-branch-name]')");
    await typeInto("[data-testid=new-branch-name]", "feature-two");
    await clickText("Create", "document.querySelector('[data-testid=new-branch-form]')");
    await until("return document.querySelector('[data-testid=new-branch-form]')?.textContent.includes(\"Branch 'feature-two' already exists\")");
    await shot("gitops-new-branch-taken");
    await page("document.querySelector('[data-testid=new-branch-form] button[aria-label=Cancel]').click(); return true");
    await until("return !document.querySelector('[data-testid=new-branch-form]')");
    await contextMenu('[data-branch="feature-two"]');
    await clickText("Rename...");
    await typeInto("[role=dialog] [data-testid=dialog-name]", "feature-2");
    await clickText("Rename", "document.querySelector('[role=dialog]')");
    await until("return !!document.querySelector('[data-branch=\"feature-2\"]')");
    assert.equal(git(work, "branch", "--list", "feature-2"), "feature-2");
    await contextMenu('[data-branch="feature-2"]');
    await clickText("Delete 'feature-2'...");
    await clickText("Delete", "document.querySelector('[role=dialog]')");
    await until("return !document.querySelector('[data-branch=\"feature-2\"]')");
    assert.equal(git(work, "branch", "--list", "feature-2"), "");
  });

  it("creates, pushes and deletes a tag", async () => {
    await contextMenu('[data-branch="main"]');
    await clickText("New Tag at This Branch...");
    await typeInto("[role=dialog] [data-testid=dialog-name]", "v1.0");
    await clickText("Create", "document.querySelector('[role=dialog]')");
    await until("return !document.querySelector('[role=dialog]')");
    assert.equal(git(work, "tag", "--list"), "v1.0");
    await openSection("Tags");
    await until("return !!document.querySelector('[data-tag=\"v1.0\"]')");
    await contextMenu('[data-tag="v1.0"]');
    await clickText("Push Tag to 'origin'");
    await waitUntil("the tag on the remote", () => git(bare, "tag", "--list") !== "");
    assert.equal(git(bare, "tag", "--list"), "v1.0");
    await rowButton('[data-tag="v1.0"]', "Delete Tag...");
    await click("[role=dialog] input[type=checkbox]");
    await clickText("Delete", "document.querySelector('[role=dialog]')");
    await until("return !document.querySelector('[data-tag]')");
    assert.equal(git(work, "tag", "--list"), "");
    assert.equal(git(bare, "tag", "--list"), "");
  });

  it("fetches and pulls a commit pushed elsewhere", async () => {
    const other = join(home, "repos", "other");
    git(home, "clone", "-q", bare, other);
    writeFileSync(join(other, "from-other.txt"), "hi\n");
    git(other, "add", ".");
    git(other, "commit", "-qm", "From elsewhere");
    git(other, "push", "-q", "origin", "main");
    await contextMenu(`[data-repo="${work}"]`);
    await clickText("Fetch All");
    await until("return (document.querySelector('[data-tracking=main]')?.textContent ?? '').includes('↓1')");
    await contextMenu('[data-branch="main"]');
    await clickText("Pull");
    await until("return !(document.querySelector('[data-tracking=main]')?.textContent ?? '').includes('↓')");
    assert.equal(git(work, "rev-parse", "HEAD"), git(other, "rev-parse", "HEAD"));
  });

  it("lists a submodule, opens it and goes back to the parent", async () => {
    const lib = join(home, "repos", "lib");
    mkdirSync(lib);
    git(lib, "init", "-q");
    writeFileSync(join(lib, "lib.txt"), "lib\n");
    git(lib, "add", ".");
    git(lib, "commit", "-qm", "Lib");
    git(work, "-c", "protocol.file.allow=always", "submodule", "add", "-q", lib, "vendor/lib");
    git(work, "commit", "-qm", "Add lib");
    await openRepo();
    await until("return !!document.querySelector('[data-submodule=\"vendor/lib\"]')");
    await click('[data-submodule="vendor/lib"]');
    await until("return !!document.querySelector('button[title=\"Back to parent repository\"]')");
    assert.equal(await page("return document.querySelector('[data-testid=sidebar-current-branch]').textContent"), git(join(work, "vendor/lib"), "branch", "--show-current"));
    await shot("gitops-submodule");
    await click('button[title="Back to parent repository"]');
    await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === 'work'");
  });

  it("deletes a remote branch on the remote whose name holds a slash", async () => {
    await openSection("Remotes");
    await until("return !!document.querySelector('[data-remote-branch=\"a/b/x\"]')");
    await contextMenu('[data-remote-branch="a/b/x"]');
    await clickText("Delete Remote Branch...");
    await shot("gitops-delete-remote-branch");
    await clickText("Delete", "document.querySelector('[role=dialog]')");
    await until("return !document.querySelector('[role=dialog]')");
    assert.equal(git(bare, "for-each-ref", "--format=%(refname)", "refs/heads/"), "refs/heads/main");
    await shot("gitops-sidebar");
  });
});

describe("operation banner", () => {
  const rebaseDir = () => existsSync(join(work, ".git", "rebase-merge")) || existsSync(join(work, ".git", "rebase-apply"));
  const pickHead = () => existsSync(join(work, ".git", "CHERRY_PICK_HEAD"));
  const read = (name) => readFileSync(join(work, name), "utf8");
  /** A cherry-pick of `rev` from the shell that stops on its conflict. */
  const conflictingCherryPick = (rev) =>
    assert.throws(() => execFileSync("git", ["cherry-pick", rev], { cwd: work, env, stdio: "pipe" }));

  it("continues a rebase stopped on a conflict once it is resolved and staged", async () => {
    git(work, "checkout", "-qb", "topic");
    writeFileSync(join(work, "r.txt"), "topic\n");
    git(work, "add", "r.txt");
    git(work, "commit", "-qm", "Topic change");
    git(work, "checkout", "-q", "main");
    writeFileSync(join(work, "r.txt"), "main\n");
    git(work, "add", "r.txt");
    git(work, "commit", "-qm", "Main change");
    git(work, "checkout", "-q", "topic");
    await openRepo();
    await contextMenu('[data-branch="main"]');
    await clickText("Rebase current onto 'main'");
    await clickText("Rebase", "document.querySelector('[role=dialog]')");
    await until("return !!document.querySelector('[data-strip=rebase]')");
    assert.ok(rebaseDir());
    await shot("gitops-rebase-conflict");
    writeFileSync(join(work, "r.txt"), "resolved\n");
    await markResolved("r.txt");
    await clickText("Continue", "document.querySelector('[data-strip=rebase]')");
    await until("return !document.querySelector('[data-strip=rebase]')");
    assert.ok(!rebaseDir());
    assert.equal(git(work, "branch", "--show-current"), "topic");
    assert.equal(git(work, "log", "-1", "--format=%s"), "Topic change");
    assert.equal(git(work, "rev-parse", "HEAD~1"), git(work, "rev-parse", "main"));
    assert.equal(read("r.txt"), "resolved\n");
    assert.equal(git(work, "status", "--porcelain"), "");
  });

  it("aborts a cherry-pick stopped on a conflict, and continues one once it is resolved", async () => {
    git(work, "checkout", "-q", "main");
    writeFileSync(join(work, "r.txt"), "main two\n");
    git(work, "commit", "-qam", "Main again");
    const before = git(work, "rev-parse", "HEAD");
    conflictingCherryPick("topic");
    await openRepo();
    await until("return !!document.querySelector('[data-strip=cherry-pick]')");
    await shot("gitops-cherry-pick-conflict");
    await clickText("Abort", "document.querySelector('[data-strip=cherry-pick]')");
    await until("return !document.querySelector('[data-strip=cherry-pick]')");
    assert.ok(!pickHead());
    assert.equal(git(work, "rev-parse", "HEAD"), before);
    assert.equal(read("r.txt"), "main two\n");
    assert.equal(git(work, "status", "--porcelain"), "");

    conflictingCherryPick("topic");
    await openRepo();
    await until("return !!document.querySelector('[data-strip=cherry-pick]')");
    writeFileSync(join(work, "r.txt"), "main two, resolved\n");
    await markResolved("r.txt");
    await clickText("Continue", "document.querySelector('[data-strip=cherry-pick]')");
    await until("return !document.querySelector('[data-strip=cherry-pick]')");
    assert.ok(!pickHead());
    assert.equal(git(work, "log", "-1", "--format=%s"), "Topic change");
    assert.equal(git(work, "rev-parse", "HEAD~1"), before);
    assert.equal(read("r.txt"), "main two, resolved\n");
    assert.equal(git(work, "status", "--porcelain"), "");
  });
});
