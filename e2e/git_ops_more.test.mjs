// More working-tree and sidebar actions in the real window: discard all,
// delete and ignore untracked files, stash one file, the stash viewer, apply
// and drop from the sidebar, and a tag checkout. Every step is checked with git.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome } from "./lib/program.mjs";
import { openThroughDialog, reloadWindow } from "./support/mainWindowRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
/** `git status --porcelain` of the work tree as sorted lines. */
const status = () => execFileSync("git", ["status", "--porcelain", "-uall"], { cwd: work, env, encoding: "utf8" }).split("\n").filter(Boolean).sort();

let program;
let work;

const { page, shot, click, clickText, rowButton, contextMenu, until, openSection } = windowActions(() => program);
/** Points at the open menu's submenu row `label` and waits until its submenu is shown. */
const hoverSubmenu = async (label) => {
  await page(`const row = [...document.querySelectorAll('[role=menuitem][aria-haspopup=menu]')].find((r) => r.textContent.trim() === arguments[0]);
        if (!row) throw new Error('no submenu ' + arguments[0]);
        row.parentElement.dispatchEvent(new MouseEvent('mouseover', { bubbles: true })); return true;`, label);
  await until("return !!document.querySelector('[role=menu] [role=menu]')");
};
const dialog = "document.querySelector('[role=dialog]')";
const inGroup = (title, file) => `[data-group="${title}"] [data-file="${file}"]`;
const shown = (selector) => until("return !!document.querySelector(arguments[0])", selector);
const gone = (selector) => until("return !document.querySelector(arguments[0])", selector);
/** Reloads the main window, which reopens the repository and reads what changed outside it. */
const openRepo = () => reloadWindow(program.session);
const read = (name) => readFileSync(join(work, name), "utf8");
const write = (name, text) => writeFileSync(join(work, name), text);

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  const root = join(home, "repos");
  const bare = join(root, "remote.git");
  work = join(root, "work");
  mkdirSync(root, { recursive: true });
  git(root, "init", "-q", "--bare", bare);
  git(root, "clone", "-q", bare, work);
  for (const name of ["a.txt", "b.txt", "s.txt", "gone.txt"]) write(name, `${name} base\n`);
  git(work, "add", ".");
  git(work, "commit", "-qm", "Initial");
  git(work, "tag", "-a", "v1", "-m", "First release");
  write("a.txt", "a.txt second\n");
  git(work, "commit", "-qam", "Second");
  git(work, "push", "-q", "-u", "origin", "main");
  // An older stash holding a new file.
  write("c.txt", "stashed c\n");
  git(work, "add", "c.txt");
  git(work, "stash", "push", "-qm", "saved work");
  // Unstaged: a.txt edited, gone.txt deleted, b.txt edited over its staged edit; staged: s.txt, b.txt; untracked files.
  write("a.txt", "a.txt edited\n");
  rmSync(join(work, "gone.txt"));
  write("b.txt", "b staged\n");
  write("s.txt", "s staged\n");
  git(work, "add", "b.txt", "s.txt");
  write("b.txt", "b staged, then edited\n");
  write("u.txt", "untracked\n");
  write("notes.tmp", "scratch\n");
  write("[draft].md", "draft\n");
  write("d.md", "a file the draft's name must not catch\n");
  mkdirSync(join(work, "build"));
  write("build/out.log", "log one\n");
  write("build/more.log", "log two\n");
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: work } });
  await openThroughDialog(program.session);
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("working tree", () => {
  it("discards all unstaged changes only once confirmed, keeping the staged ones and the untracked files", async () => {
    await shown(inGroup("Unstaged", "gone.txt"));
    await shot("gitops-more-working-tree");
    const before = status();
    await clickText("Discard All", "document.querySelector('[data-group=Unstaged]')");
    await until("return (document.querySelector('[role=dialog]')?.textContent ?? '').includes('3 unstaged')");
    await shot("gitops-more-discard-all-confirm");
    await clickText("Cancel", dialog);
    await gone("[role=dialog]");
    assert.deepEqual(status(), before);

    await clickText("Discard All", "document.querySelector('[data-group=Unstaged]')");
    await clickText("Discard All", dialog);
    await until("return !document.querySelector('[role=dialog]') && !document.querySelector('[data-group=Unstaged] [data-file]')");
    assert.deepEqual(status(), [
      "?? [draft].md", "?? build/more.log", "?? build/out.log", "?? d.md", "?? notes.tmp", "?? u.txt", "M  b.txt", "M  s.txt",
    ]);
    assert.equal(read("a.txt"), "a.txt second\n");
    assert.equal(read("gone.txt"), "gone.txt base\n");
    assert.equal(read("b.txt"), "b staged\n");
    await shot("gitops-more-discarded-all");
  });

  it("deletes an untracked file only once confirmed", async () => {
    await contextMenu(inGroup("Untracked", "u.txt"));
    await clickText("Delete...");
    await until("return (document.querySelector('[role=dialog]')?.textContent ?? '').includes('u.txt')");
    await shot("gitops-more-delete-untracked-confirm");
    assert.ok(existsSync(join(work, "u.txt")));
    await clickText("Delete", dialog);
    await until("return !document.querySelector('[role=dialog]') && !document.querySelector(arguments[0])", inGroup("Untracked", "u.txt"));
    assert.ok(!existsSync(join(work, "u.txt")));
    assert.ok(!status().includes("?? u.txt"));
    assert.ok(status().includes("?? notes.tmp"));
  });

  it("adds a file, then all files of its extension, to .gitignore", async () => {
    await contextMenu(inGroup("Untracked", "notes.tmp"));
    await hoverSubmenu("Ignore");
    await shown("[role=menu] [role=menu]");
    await shot("gitops-more-ignore-menu");
    await clickText("Ignore this file");
    await gone(inGroup("Untracked", "notes.tmp"));
    assert.equal(read(".gitignore"), "notes.tmp\n");
    assert.equal(git(work, "check-ignore", "notes.tmp"), "notes.tmp");

    await contextMenu(inGroup("Untracked", "build/out.log"));
    await hoverSubmenu("Ignore");
    await clickText("Ignore all '.log' files");
    await until("return !document.querySelector('[data-group=Untracked] [data-folder=build]')");
    assert.equal(read(".gitignore"), "notes.tmp\n*.log\n");
    assert.deepEqual(status(), ["?? .gitignore", "?? [draft].md", "?? d.md", "M  b.txt", "M  s.txt"]);

    // A name with pattern characters is written so that it means that one file.
    await contextMenu(inGroup("Untracked", "[draft].md"));
    await hoverSubmenu("Ignore");
    await clickText("Ignore this file");
    await gone(inGroup("Untracked", "[draft].md"));
    assert.equal(read(".gitignore"), "notes.tmp\n*.log\n\\[draft].md\n");
    assert.deepEqual(status(), ["?? .gitignore", "?? d.md", "M  b.txt", "M  s.txt"]);
    await shot("gitops-more-ignored");
  });

  it("stashes one file and leaves the other changes where they are", async () => {
    write("a.txt", "a.txt for the stash\n");
    write("gone.txt", "gone.txt kept\n");
    await openRepo();
    await shown(inGroup("Unstaged", "a.txt"));
    await shown(inGroup("Unstaged", "gone.txt"));
    await contextMenu(inGroup("Unstaged", "a.txt"));
    await clickText("Stash This File");
    await gone(inGroup("Unstaged", "a.txt"));
    assert.equal(git(work, "stash", "list", "--format=%gs"), "On main: Stash: a.txt\nOn main: saved work");
    // The entry holds a.txt's edit (git also records the index in it, so the staged edits come along).
    assert.equal(git(work, "show", "stash@{0}:a.txt"), "a.txt for the stash");
    assert.equal(read("a.txt"), "a.txt second\n");
    assert.deepEqual(status(), ["?? .gitignore", "?? d.md", "M  b.txt", "M  s.txt", " M gone.txt"].sort());
    await openSection("Stashes");
    await until("return document.querySelectorAll('[data-stash]').length === 2 && document.querySelector('[data-stash=\"0\"]').textContent.includes('Stash: a.txt')");
    await shot("gitops-more-stashed-file");
  });
});

describe("stashes", () => {
  it("shows a stash's contents in the viewer and applies it from there, keeping the entry", async () => {
    await click('[data-stash="0"]');
    await until("return (document.querySelector('[data-testid=stash-viewer]')?.textContent ?? '').includes('a.txt for the stash')");
    assert.match(await page("return document.querySelector('[data-testid=stash-viewer]').textContent"), /stash@\{0\}: Stash: a\.txt/);
    await shot("gitops-more-stash-viewer");
    await clickText("Apply Stash", "document.querySelector('[data-testid=stash-viewer]')");
    await gone("[data-testid=stash-viewer]");
    await shown(inGroup("Unstaged", "a.txt"));
    assert.equal(read("a.txt"), "a.txt for the stash\n");
    assert.equal(git(work, "stash", "list", "--format=%gs"), "On main: Stash: a.txt\nOn main: saved work");
  });

  it("drops a stash from the sidebar only once confirmed", async () => {
    await rowButton('[data-stash="0"]', "Drop stash (delete without applying)");
    await until("return (document.querySelector('[role=dialog]')?.textContent ?? '').includes('stash@{0}: Stash: a.txt')");
    await shot("gitops-more-drop-stash-confirm");
    assert.equal(git(work, "stash", "list", "--format=%gs").split("\n").length, 2);
    await clickText("Drop", dialog);
    await until("return !document.querySelector('[role=dialog]') && document.querySelectorAll('[data-stash]').length === 1");
    assert.equal(git(work, "stash", "list", "--format=%gs"), "On main: saved work");
    assert.equal(read("a.txt"), "a.txt for the stash\n");
  });

  it("applies a stash from the sidebar's button and its menu, keeping it, and pops it from the viewer", async () => {
    await rowButton('[data-stash="0"]', "Apply stash (keep in list)");
    await shown(inGroup("Staged", "c.txt"));
    assert.equal(read("c.txt"), "stashed c\n");
    assert.equal(git(work, "stash", "list", "--format=%gs"), "On main: saved work");

    /** Puts c.txt away from the shell and reopens the repository, whose stash list is then on screen. */
    const removeC = async () => {
      git(work, "rm", "-qf", "c.txt");
      await openRepo();
      await openSection("Stashes");
      await shown(inGroup("Unstaged", "a.txt"));
      await shown('[data-stash="0"]');
      assert.ok(!(await page("return !!document.querySelector(arguments[0])", inGroup("Staged", "c.txt"))));
    };
    await removeC();
    await contextMenu('[data-stash="0"]');
    await clickText("Apply Stash");
    await shown(inGroup("Staged", "c.txt"));
    assert.equal(git(work, "stash", "list", "--format=%gs"), "On main: saved work");

    await removeC();
    await contextMenu('[data-stash="0"]');
    await clickText("View Stash Contents...");
    await until("return (document.querySelector('[data-testid=stash-viewer]')?.textContent ?? '').includes('stashed c')");
    await clickText("Pop Stash", "document.querySelector('[data-testid=stash-viewer]')");
    await gone("[data-testid=stash-viewer]");
    await until("return !document.querySelector('[data-stash]')");
    assert.equal(git(work, "stash", "list"), "");
    assert.equal(read("c.txt"), "stashed c\n");
    assert.ok(status().includes("A  c.txt"));
  });
});

describe("tags", () => {
  it("refuses a tag checkout that would overwrite local changes, and checks out an annotated tag as a detached HEAD", async () => {
    const head = git(work, "rev-parse", "HEAD");
    await openSection("Tags");
    await shown('[data-tag="v1"]');
    // a.txt differs between v1 and HEAD, and is changed here: git refuses, and the dialog says so.
    await contextMenu('[data-tag="v1"]');
    await clickText("Checkout Tag (Detached HEAD)...");
    await shown("[role=dialog]");
    await clickText("Checkout", dialog);
    await until("return (document.querySelector('[role=dialog]')?.textContent ?? '').includes('a.txt')");
    await shot("gitops-more-checkout-tag-refused");
    assert.equal(git(work, "rev-parse", "HEAD"), head);
    assert.equal(git(work, "symbolic-ref", "HEAD"), "refs/heads/main");
    await clickText("Cancel", dialog);
    await gone("[role=dialog]");

    git(work, "reset", "-q", "--hard");
    git(work, "clean", "-qfdx");
    await openRepo();
    await openSection("Tags");
    await shown('[data-tag="v1"]');
    await until("return document.querySelector('[data-testid=local-placeholder]')?.textContent.includes('clean')");
    await contextMenu('[data-tag="v1"]');
    await clickText("Checkout Tag (Detached HEAD)...");
    await clickText("Checkout", dialog);
    await until("return !document.querySelector('[role=dialog]') && document.querySelector('[data-testid=sidebar-current-branch]').textContent === 'HEAD (detached)'");
    assert.equal(git(work, "rev-parse", "HEAD"), git(work, "rev-parse", "v1^{commit}"));
    assert.throws(() => execFileSync("git", ["symbolic-ref", "-q", "HEAD"], { cwd: work, env, stdio: "pipe" }));
    assert.equal(read("a.txt"), "a.txt base\n");
    await shot("gitops-more-tag-checked-out");

    await contextMenu('[data-branch="main"]');
    await clickText("Checkout 'main'");
    await until("return document.querySelector('[data-testid=sidebar-current-branch]').textContent === 'main'");
    assert.equal(git(work, "rev-parse", "HEAD"), head);
  });
});
