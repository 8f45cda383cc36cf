// What could be lost is named in the real window, on real repositories, and
// every step is checked with git: discarding where a folder stands for a file
// (and a file for a folder) keeps the untracked files and names them; leaving
// a detached HEAD with a new commit names it and offers a branch; a force
// delete and a stash drop show the commit afterwards with Undo; a dirty
// submodule's row offers to open it instead of actions that do nothing.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome } from "./lib/program.mjs";
import { passWelcome } from "./support/mainWindow.mjs";
import { windowActions } from "./support/windowActions.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const root = join(home, "repos");
const answerFile = join(home, "dialog-answer");
const repo = (name) => join(root, name);

let program;
const { page, shot, click, clickText, rowButton, contextMenu, typeInto, until, openSection } = windowActions(() => program);
const dialogText = () => page("return document.querySelector('[role=dialog]')?.textContent ?? ''");
const inDialog = "document.querySelector('[role=dialog]')";

/** Opens a repository through Add Repository and the folder dialog, on the local tab. */
async function addRepository(path) {
  writeFileSync(answerFile, path);
  await click("[aria-label='Add Repository']");
  await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === arguments[0]", path.split("/").pop());
  await page("document.querySelector('[data-tab=local]').click(); return true;");
}

function committedRepo(name, files) {
  const work = repo(name);
  mkdirSync(work, { recursive: true });
  git(work, "init", "-q");
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(join(work, path, ".."), { recursive: true });
    writeFileSync(join(work, path), text);
  }
  git(work, "add", ".");
  git(work, "commit", "-qm", "base");
  return work;
}

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n[protocol \"file\"]\n\tallow = always\n");
  mkdirSync(root, { recursive: true });
  writeFileSync(answerFile, "");
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answerFile } });
  await passWelcome(program.session);
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("discarding where a folder stands for a file", () => {
  it("names the untracked files it keeps, both ways, and keeps them", async () => {
    const work = committedRepo("shapes", { "a.txt": "a\n", "d/f.txt": "f\n", "keep.txt": "keep\n" });
    rmSync(join(work, "a.txt"));
    mkdirSync(join(work, "a.txt"));
    writeFileSync(join(work, "a.txt", "inside.txt"), "new work\n");
    rmSync(join(work, "d"), { recursive: true });
    writeFileSync(join(work, "d"), "a file now\n");
    writeFileSync(join(work, "keep.txt"), "changed\n");
    await addRepository(work);

    // The row's own discard: refused, naming what stands in the file's place.
    await until("return !!document.querySelector('[data-group=\"Unstaged\"] [data-file=\"a.txt\"]')");
    await rowButton('[data-group="Unstaged"] [data-file="a.txt"]', "Discard Changes");
    await until("return !!document.querySelector('[role=dialog] [data-testid=kept-in-the-way]')");
    assert.match(await dialogText(), /'a\.txt' cannot be restored: untracked files stand in its place/);
    assert.match(await dialogText(), /a\.txt\/inside\.txt \(where a\.txt was\)/);
    await clickText("Close", inDialog);
    await until("return !document.querySelector('[role=dialog]')");

    // Discard All: goes ahead with the rest and names both shapes it keeps.
    await clickText("Discard All");
    await until("return !!document.querySelector('[role=dialog] [data-testid=kept-in-the-way]')");
    const kept = await page("return document.querySelector('[data-testid=kept-in-the-way]').textContent");
    assert.match(kept, /a\.txt\/inside\.txt \(where a\.txt was\)/);
    assert.match(kept, /d \(where d\/f\.txt was\)/);
    await shot("discard-dialog-kept-files");
    await clickText("Discard All", inDialog);
    await until("return !document.querySelector('[role=dialog]')");
    assert.equal(readFileSync(join(work, "a.txt", "inside.txt"), "utf8"), "new work\n");
    assert.equal(readFileSync(join(work, "d"), "utf8"), "a file now\n");
    assert.equal(readFileSync(join(work, "keep.txt"), "utf8"), "keep\n");
  });
});

describe("leaving a detached HEAD", () => {
  it("names the commits no branch holds and keeps them on a new branch", async () => {
    const work = committedRepo("detached", { "a.txt": "a\n" });
    git(work, "checkout", "-q", "--detach");
    writeFileSync(join(work, "a.txt"), "work on no branch\n");
    git(work, "commit", "-qam", "Work on no branch");
    const lost = git(work, "rev-parse", "HEAD");
    await addRepository(work);
    await until("return !!document.querySelector('[data-branch=\"main\"]')");
    await contextMenu('[data-branch="main"]');
    await clickText("Checkout 'main'");
    await until("return !!document.querySelector('[data-testid=leave-detached-commits]')");
    assert.match(await page("return document.querySelector('[data-testid=leave-detached-commits]').textContent"), new RegExp(`${lost.slice(0, 7)} Work on no branch`));
    await typeInto("[data-testid=leave-detached-branch-name]", "rescued");
    await shot("detached-head-warning");
    await clickText("Create branch here", inDialog);
    await until("return !document.querySelector('[role=dialog]')");
    await until("return document.querySelector('[data-testid=sidebar-current-branch]')?.textContent === 'main'");
    assert.equal(git(work, "rev-parse", "rescued"), lost);
    assert.equal(git(work, "branch", "--show-current"), "main");
    await until("return !document.body.innerText.includes('Detached HEAD state')");
  });
});

describe("a force delete and a stash drop", () => {
  it("show the commit git names afterwards, and Undo brings it back", async () => {
    const work = committedRepo("removed", { "a.txt": "a\n" });
    git(work, "checkout", "-qb", "unmerged");
    writeFileSync(join(work, "a.txt"), "only here\n");
    git(work, "commit", "-qam", "Only on unmerged");
    const tip = git(work, "rev-parse", "HEAD");
    git(work, "checkout", "-q", "main");
    writeFileSync(join(work, "a.txt"), "stashed\n");
    git(work, "stash", "push", "-qm", "my stash");
    const stash = git(work, "rev-parse", "stash@{0}");
    await addRepository(work);

    await until("return !!document.querySelector('[data-branch=\"unmerged\"]')");
    await contextMenu('[data-branch="unmerged"]');
    await clickText("Delete 'unmerged'...");
    await clickText("Delete", inDialog);
    await clickText("Force Delete", inDialog);
    await until("return !!document.querySelector('[data-testid=removed-ref-notice]')");
    assert.equal(await page("return document.querySelector('[data-testid=removed-ref-notice] span').textContent"), `Deleted branch unmerged (was ${tip.slice(0, 7)})`);
    assert.equal(git(work, "branch", "--list", "unmerged"), "");
    await until("return !document.querySelector('[role=dialog]')");
    await shot("deleted-branch-hash-undo");
    await click("[data-testid=removed-ref-undo]");
    await until("return !!document.querySelector('[data-branch=\"unmerged\"]')");
    assert.equal(git(work, "rev-parse", "unmerged"), tip);

    await openSection("Stashes");
    await until("return !!document.querySelector('[data-stash]')");
    await contextMenu("[data-stash]");
    await clickText("Drop Stash");
    await clickText("Drop", inDialog);
    await until("return !!document.querySelector('[data-testid=removed-ref-notice]')?.textContent.includes('Dropped stash')");
    assert.match(await page("return document.querySelector('[data-testid=removed-ref-notice] span').textContent"), new RegExp(`\\(${stash.slice(0, 7)}\\)`));
    assert.equal(git(work, "stash", "list"), "");
    await click("[data-testid=removed-ref-undo]");
    await until("return !!document.querySelector('[data-stash]')");
    assert.equal(git(work, "rev-parse", "stash@{0}"), stash);
  });
});

describe("a dirty submodule", () => {
  it("offers to open it and no stage or discard that would do nothing", async () => {
    const inner = committedRepo("inner", { "lib.txt": "lib\n" });
    const outer = committedRepo("outer", { "main.txt": "main\n" });
    git(outer, "-c", "protocol.file.allow=always", "submodule", "add", "-q", inner, "lib");
    git(outer, "commit", "-qm", "add submodule");
    writeFileSync(join(outer, "lib", "lib.txt"), "changed inside\n");
    await addRepository(outer);
    const row = '[data-group="Unstaged"] [data-file="lib"]';
    await until(`return !!document.querySelector('${row}')`);
    assert.equal(await page(`return !!document.querySelector('${row} button[title="Discard Changes"]')`), false);
    assert.equal(await page(`return !!document.querySelector('${row} button[title="Stage"]')`), false);
    await rowButton(row, "Its changes are inside the submodule: open it");
    await until("return document.querySelector('[data-testid=status-repo]')?.textContent === 'lib'");
    assert.ok(existsSync(join(outer, "lib", "lib.txt")));
    assert.equal(readFileSync(join(outer, "lib", "lib.txt"), "utf8"), "changed inside\n");
  });
});

describe("a hard reset to a commit that tracks files git keeps nowhere here", () => {
  it("names the ignored and untracked files it would write over, and resets nothing", async () => {
    const work = committedRepo("reset-over", { "a.txt": "a\n" });
    git(work, "checkout", "-qb", "feature");
    writeFileSync(join(work, ".env"), "MY_SECRET=from the branch\n");
    writeFileSync(join(work, "notes.txt"), "the branch's notes\n");
    git(work, "add", "-f", ".env", "notes.txt");
    git(work, "commit", "-qm", "Track the settings");
    const target = git(work, "rev-parse", "HEAD");
    git(work, "checkout", "-q", "main");
    writeFileSync(join(work, ".gitignore"), ".env\n");
    writeFileSync(join(work, ".env"), "MY_SECRET=mine\n");
    writeFileSync(join(work, "notes.txt"), "my own notes\n");
    await addRepository(work);
    await page("document.querySelector('[data-tab=commits]').click(); return true;");
    await until("return !!document.querySelector('[data-commit-list] [data-commit-hash=\"' + arguments[0] + '\"]')", target);
    await contextMenu(`[data-commit-list] [data-commit-hash="${target}"]`);
    await page(`const row = [...document.querySelectorAll('[role=menuitem][aria-haspopup=menu]')].find((r) => r.textContent.trim() === 'Reset to Here');
      row.parentElement.dispatchEvent(new MouseEvent('mouseover', { bubbles: true })); return true;`);
    await until("return !!document.querySelector('[role=menu] [role=menu]')");
    await clickText("Hard (discard all changes)");
    await until("return !!document.querySelector('[role=dialog] [data-testid=reset-would-delete]')");
    const named = await page("return document.querySelector('[data-testid=reset-would-delete]').textContent");
    assert.match(named, /\.env \(not in git, where the commit writes its own file\)/);
    assert.match(named, /notes\.txt \(not in git/);
    await typeInto("[role=dialog] input", "reset");
    await shot("reset-dialog-names-files-it-overwrites");
    const confirm = await page("return [...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent.trim() === 'Reset')?.disabled");
    assert.equal(confirm, true);
    await clickText("Cancel", inDialog);
    assert.equal(readFileSync(join(work, ".env"), "utf8"), "MY_SECRET=mine\n");
    assert.equal(readFileSync(join(work, "notes.txt"), "utf8"), "my own notes\n");
    assert.notEqual(git(work, "rev-parse", "HEAD"), target);
  });
});
