// A stash list in the real main window: a pop of an entry whose list changed
// outside the program is refused with the stale-list message and changes
// nothing; once the list is reloaded, a pop of an unchanged entry works.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { act, launch, temporaryHome, waitFor } from "./lib/program.mjs";
import { passWelcome } from "./support/mainWindow.mjs";

const STALE = "This stash entry changed since the list was loaded. Refresh and try again.";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();

let program;
let work;
const page = (script, arg) => program.session.execute(script, [arg]);
const until = (script) => waitFor(program.session, script);
/** A screenshot once the window has painted what the page now holds. */
const shot = async (name) => {
  await program.screenshot(name);
};
const stashRows = () => page("return [...document.querySelectorAll('[data-stash]')].map((r) => r.textContent)");
const popRow = (index) =>
  act(program.session, `const row = document.querySelector('[data-stash="' + arguments[0] + '"]');
        const b = row && row.querySelector('button[title="Pop stash (apply & delete)"]');
        if (!b) throw new Error('no pop button on row ' + arguments[0]); b.click(); return true;`, index);

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  work = join(home, "repos", "stashes");
  mkdirSync(work, { recursive: true });
  git(work, "init", "-q");
  writeFileSync(join(work, "a.txt"), "base\n");
  git(work, "add", "a.txt");
  git(work, "commit", "-qm", "Initial");
  writeFileSync(join(work, "a.txt"), "first stash\n");
  git(work, "stash", "push", "-qm", "first");
  program = await launch({
    home,
    env: { QUORVANE_E2E_DIALOG_ANSWER: work, QUORVANE_TEST_UPDATE_ENDPOINT: "https://127.0.0.1:9/latest.json" },
  });
  await passWelcome(program.session);
  await act(program.session, "document.querySelector('[aria-label=\"Add Repository\"]').click(); return true;");
  await until("return document.querySelector('[data-testid=status-repo]')?.textContent === 'stashes'");
  await page(`const b = document.querySelector('[data-section="Stashes"] button[aria-expanded]');
              if (b.getAttribute('aria-expanded') === 'false') b.click(); return true;`);
  await until("return document.querySelectorAll('[data-stash]').length === 1");
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("stash list", () => {
  it("refuses to pop an entry whose list changed outside, then pops the unchanged entry", async () => {
    // Outside the program a new entry becomes stash@{0}: the listed stash@{0} is another commit now.
    const listed = git(work, "rev-parse", "stash@{0}");
    writeFileSync(join(work, "a.txt"), "second stash\n");
    git(work, "stash", "push", "-qm", "second");
    await popRow(0);
    // The sidebar's header shows the failure's first 40 characters; a click opens all of it.
    const shown = `${STALE.slice(0, 40)}...`;
    await until(`return document.querySelector('[data-testid=sidebar-error]')?.textContent === ${JSON.stringify(shown)}`);
    await shot("stash-stale-refused");
    assert.equal(git(work, "stash", "list", "--format=%gs"), "On main: second\nOn main: first");
    assert.equal(git(work, "rev-parse", "stash@{1}"), listed);
    assert.equal(git(work, "status", "--porcelain"), "");

    // The refusal reloaded the list; its first entry is the one on disk now.
    await until("return document.querySelectorAll('[data-stash]').length === 2");
    assert.match((await stashRows())[0], /second/);
    await popRow(0);
    await until("return document.querySelectorAll('[data-stash]').length === 1");
    assert.equal(git(work, "stash", "list", "--format=%gs"), "On main: first");
    assert.equal(git(work, "status", "--porcelain"), "M a.txt");
    assert.equal(git(work, "show", ":a.txt"), "base");
    await shot("stash-popped");
  });
});
