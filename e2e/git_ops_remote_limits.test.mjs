// The Git LFS dialog and a tag push against a server that accepts and never
// answers, in the real window: each shows its progress with Cancel, Cancel and
// the silence limit end it with a clear message, and the rest of the window
// (another repository too) stays usable meanwhile.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { launch, temporaryHome } from "./lib/program.mjs";
import { openThroughDialog } from "./support/mainWindowRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();

let program;
let silent;
const connections = [];
const root = join(home, "repos");
const answerFile = join(home, "dialog-answer");
const far = join(root, "far");
const near = join(root, "near");

const { page, shot, click, clickText, contextMenu, openSection, typeInto, until } = windowActions(() => program);
const inGroup = (title, file) => `[data-group="${title}"] [data-file="${file}"]`;
const shown = (selector) => until("return !!document.querySelector(arguments[0])", selector);
const gone = (selector) => until("return !document.querySelector(arguments[0])", selector);
const textShown = (selector, text) =>
  until("const e = document.querySelector(arguments[0].selector); return !!e && e.textContent.includes(arguments[0].text);", { selector, text });
const LOCKS_BUTTON = "[data-testid=toolbar] button[aria-label^='LFS']";
const DIALOG = "[data-testid=lfs-locks-dialog]";
/** Opens the LFS dialog once the toolbar offers it (it shows after the repository's LFS status is read). */
const openLocks = () => until("const b = document.querySelector(arguments[0]); if (b) b.click(); return !!b;", LOCKS_BUTTON);
const escape = () => page("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true;");
const switchTo = async (path) => {
  await click(`[data-repo="${path}"]`);
  await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === arguments[0]", path.split("/").pop());
};

/** Another repository stays usable: a file is staged and committed there, checked with git. */
async function commitInNear(message) {
  await switchTo(near);
  await page("document.querySelector('[data-tab=local]').click(); return true;");
  writeFileSync(join(near, "n.txt"), `${message}\n`);
  await page("window.dispatchEvent(new Event('blur')); window.dispatchEvent(new Event('focus')); return true;");
  await shown(inGroup("Unstaged", "n.txt"));
  await page(`document.querySelector('${inGroup("Unstaged", "n.txt")}').querySelector('button[title=Stage]').click(); return true;`);
  await shown(inGroup("Staged", "n.txt"));
  await typeInto("[data-testid=commit-summary]", message);
  await click("[data-testid=commit-button]");
  await until("return !document.querySelector('[data-group=Staged] [data-file]')");
  assert.equal(git(near, "log", "-1", "--format=%s"), message);
  await switchTo(far);
}

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  mkdirSync(root, { recursive: true });
  silent = createServer((socket) => connections.push(socket));
  await new Promise((resolve) => silent.listen(0, "127.0.0.1", resolve));
  const port = silent.address().port;
  mkdirSync(far);
  git(far, "init", "-q");
  git(far, "lfs", "track", "*.bin");
  writeFileSync(join(far, "a.txt"), "a\n");
  git(far, "add", ".");
  git(far, "commit", "-qm", "base");
  git(far, "tag", "v1");
  git(far, "remote", "add", "origin", `git://127.0.0.1:${port}/far.git`);
  git(far, "config", "lfs.url", `http://127.0.0.1:${port}/far.git/info/lfs`);
  writeFileSync(join(far, "a.txt"), "a edited\n");
  mkdirSync(near);
  git(near, "init", "-q");
  writeFileSync(join(near, "n.txt"), "n\n");
  git(near, "add", ".");
  git(near, "commit", "-qm", "base");

  writeFileSync(answerFile, near);
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answerFile } });
  await openThroughDialog(program.session);
  writeFileSync(answerFile, far);
  await click("[aria-label='Add Repository']");
  await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === 'far'");
});

after(async () => {
  await program?.stop();
  for (const socket of connections) socket.destroy();
  silent?.close();
  cleanup();
});

describe("a server that never answers", () => {
  it("shows the LFS dialog's request with its progress and Cancel, the window usable meanwhile, and Cancel ends it", async () => {
    await openLocks();
    await shown(`${DIALOG} [data-testid=network-progress][data-kind=lfsLocks]`);
    await until(`return document.querySelector("${DIALOG} button.btn-primary").disabled`);
    await shot("lfs-dialog-progress-cancel");

    // Closed, the request goes on in its repository while the user works elsewhere.
    await click("[data-testid=locks-backdrop]");
    await gone(DIALOG);
    await commitInNear("Commit while the LFS server is asked");

    await openLocks();
    await shown(`${DIALOG} [data-testid=network-progress][data-kind=lfsLocks]`);
    await click(`${DIALOG} [data-testid=network-cancel]`);
    await gone(`${DIALOG} [data-testid=network-progress]`);
    await textShown(`${DIALOG} [data-testid=locks-error]`, "The request to the Git LFS server was cancelled.");
    assert.equal(await page(`return document.querySelector("${DIALOG} [data-testid=locks-path]").disabled`), false);
    await click("[data-testid=locks-backdrop]");
    await gone(DIALOG);
  });

  it("shows a tag push's progress with Cancel while another repository stays usable, and Cancel ends it", async () => {
    await openSection("Tags");
    await shown("[data-tag=v1]");
    await contextMenu("[data-tag=v1]");
    await clickText("Push Tag to 'origin'");
    await shown("[data-testid=network-progress][data-kind=pushTag]");
    await shot("tag-push-progress-cancel");
    await commitInNear("Commit while the tag is pushed");
    await shown("[data-testid=network-progress][data-kind=pushTag]");
    await click("[data-testid=network-cancel]");
    await gone("[data-testid=network-progress]");
    await textShown("[data-testid=sidebar-error]", "The tag push was cancelled.");
  });

  it("ends a tag push and an LFS lock that print nothing for the silence limit with a clear message", async () => {
    await click("[data-testid=toolbar-settings]");
    await shown("[data-testid=network-silence]");
    await typeInto("[data-testid=network-silence]", "5");
    await page("document.querySelector('[data-testid=network-silence]').dispatchEvent(new FocusEvent('focusout', { bubbles: true })); return true;");
    await escape();
    await gone("[data-testid=settings-modal]");

    await contextMenu("[data-tag=v1]");
    await clickText("Push Tag to 'origin'");
    await shown("[data-testid=network-progress][data-kind=pushTag]");
    await textShown("[data-testid=sidebar-error]", "The tag push was stopped: the remote sent nothing for 5 seconds.".slice(0, 40));
    await gone("[data-testid=network-progress]");

    await openLocks();
    await shown(DIALOG);
    // The locks read on opening ends by the limit first; then the lock does.
    await textShown(`${DIALOG} [data-testid=locks-error]`, "the server sent nothing for 5 seconds");
    await typeInto("[data-testid=locks-path]", "a.bin");
    await click(`${DIALOG} button.btn-primary`);
    await shown(`${DIALOG} [data-testid=network-progress][data-kind=lfsLock]`);
    await gone(`${DIALOG} [data-testid=network-progress]`);
    await textShown(`${DIALOG} [data-testid=locks-error]`, "The request to the Git LFS server was stopped: the server sent nothing for 5 seconds.");
    assert.equal(await page("return document.querySelector('[data-testid=locks-path]').value"), "a.bin");
  });
});
