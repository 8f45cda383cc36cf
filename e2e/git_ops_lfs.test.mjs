// Git LFS tracking and locks from the window, against the test lock server
// (build/tests/lfs_lock_server); every step is checked with git itself.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { act, launch, temporaryHome, waitFor } from "./lib/program.mjs";
import { openThroughDialog, reloadWindow } from "./support/mainWindowRepo.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();

let program;
let server;
let serverLines;
let work;

const page = (script, arg) => program.session.execute(script, [arg]);
const click = (selector) => page(`document.querySelector(arguments[0]).click(); return true;`, selector);
const typeInto = (selector, value) =>
  page(`const el = document.querySelector(arguments[0].selector);
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, arguments[0].value);
        el.dispatchEvent(new Event('input', { bubbles: true }));
        el.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })); return true;`, { selector, value });
const until = (script) => waitFor(program.session, script);
const shot = async (name) => {
  await program.screenshot(name);
};
const lockPaths = () => JSON.parse(git(work, "lfs", "locks", "--json")).map((l) => l.path).sort();

/** The toolbar's Git LFS button, there once the repository uses LFS: "LFS", or "LFS (n)" with n locks. */
const LOCKS_BUTTON = "[data-testid=toolbar] button[aria-label^='LFS']";

before(async () => {
  server = spawn(join(root, "build/tests/lfs_lock_server"), [], { stdio: ["pipe", "pipe", "inherit"] });
  serverLines = createInterface({ input: server.stdout })[Symbol.asyncIterator]();
  const url = (await serverLines.next()).value;
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = alice\n\temail = alice@example.com\n[init]\n\tdefaultBranch = main\n");
  git(home, "lfs", "install", "--skip-repo");
  work = join(home, "repos", "game");
  mkdirSync(join(work, "Content"), { recursive: true });
  git(work, "init", "-q");
  git(work, "config", "lfs.url", url);
  git(work, "config", "credential.helper", "!f() { echo username=alice; echo password=secret; }; f");
  writeFileSync(join(work, "README.md"), "game\n");
  git(work, "add", ".");
  git(work, "commit", "-qm", "Initial");
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: work } });
  await openThroughDialog(program.session);
});

after(async () => {
  await program?.stop();
  server?.stdin.end();
  cleanup();
});

describe("Git LFS", () => {
  it("tracks a pattern from the settings page", async () => {
    await click("[data-testid=toolbar-settings]");
    // The settings dialog's code arrives after the first paint: wait for its tabs.
    await until("return !!document.querySelector('[data-settings-tab=lfs]')");
    await click("[data-settings-tab=lfs]");
    await until("return !!document.querySelector('[data-testid=lfs-pattern-input]')");
    await typeInto("[data-testid=lfs-pattern-input]", "  *.uasset  ");
    await until("return (document.querySelector('[data-testid=lfs-patterns]')?.textContent ?? '').includes('*.uasset')");
    assert.match(readFileSync(join(work, ".gitattributes"), "utf8"), /^\*\.uasset filter=lfs diff=lfs merge=lfs -text$/m);
    await shot("gitops-lfs-settings");
    await page("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true;");
    writeFileSync(join(work, "Content", "Hero.uasset"), Buffer.alloc(64, 7));
    git(work, "add", ".");
    git(work, "commit", "-qm", "Hero");
    assert.equal(git(work, "lfs", "ls-files", "--name-only"), "Content/Hero.uasset");
  });

  it("locks a file, lists another user's lock and asks before force-unlocking it", async () => {
    await reloadWindow(program.session);
    await until(`return document.querySelector("${LOCKS_BUTTON}")?.getAttribute('aria-label') === 'LFS'`);
    await click(LOCKS_BUTTON);
    await until("return !!document.querySelector('[data-testid=lfs-locks-dialog]')");
    await typeInto("[data-testid=locks-path]", "Content/Hero.uasset");
    await until("return !!document.querySelector('[data-lock-row=\"Content/Hero.uasset\"]')");
    assert.deepEqual(lockPaths(), ["Content/Hero.uasset"]);
    mkdirSync(join(work, "Maps"));
    writeFileSync(join(work, "Maps", "Level.umap"), "level\n");
    server.stdin.write("lock bob Maps/Level.umap\n");
    assert.equal((await serverLines.next()).value, "ok");
    // The refresh button waits while a read is running (the lock's own read of the list may still be out).
    await act(program.session, "const b = document.querySelector(\"[data-testid=lfs-locks-dialog] button[title='Refresh locks']\"); if (!b || b.disabled) return false; b.click(); return true;");
    await until("return !!document.querySelector('[data-lock-row=\"Maps/Level.umap\"]')");
    await shot("gitops-lfs-locks");
    await click("[data-lock-row=\"Maps/Level.umap\"] button");
    await until("return !!document.querySelector('[role=alertdialog]')");
    assert.match(await page("return document.querySelector('[role=alertdialog]').textContent"), /locked by bob/);
    await page("[...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent === 'Cancel').click(); return true;");
    await until("return !document.querySelector('[role=alertdialog]')");
    assert.deepEqual(lockPaths(), ["Content/Hero.uasset", "Maps/Level.umap"]);
  });

  it("unlocks the user's own lock on a file in a folder", async () => {
    await click("[data-lock-row=\"Content/Hero.uasset\"] button");
    await until("return !document.querySelector('[data-lock-row=\"Content/Hero.uasset\"]')");
    assert.deepEqual(lockPaths(), ["Maps/Level.umap"]);
    await shot("gitops-lfs-unlocked");
  });
});
