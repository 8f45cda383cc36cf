// Single hunks from the working-tree panel's diff in the real window: stage,
// unstage and discard (after the confirmation), on a file that is partially
// staged, in the main window; after every step the index and the working tree are read with git.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { act, launch, temporaryHome, waitFor } from "./lib/program.mjs";
import { openThroughDialog } from "./support/mainWindowRepo.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const lines = (n, edit = {}) => Array.from({ length: n }, (_, i) => edit[i + 1] ?? `line ${i + 1}`).join("\n") + "\n";

let program;
let work;

const page = (script, arg) => program.session.execute(script, [arg]);
const until = (script, arg) =>
  waitFor(program.session, `return (function(){ ${script} }).apply(null, [${JSON.stringify(arg ?? null)}])`);
const shot = async (name) => {
  await program.screenshot(name);
};
/** The added lines of the file's staged (index) or unstaged (working tree) diff. */
const added = (staged) =>
  git(work, "diff", ...(staged ? ["--cached"] : []), "-U0", "--", "h.txt")
    .split("\n")
    .filter((l) => l.startsWith("+") && !l.startsWith("+++"))
    .map((l) => l.slice(1));
const shownHeaders = () =>
  page(`return [...document.querySelectorAll('[data-testid=local-diff-pane] [data-hunk-index]')].map((h) => h.textContent)`);

/** Picks h.txt in one list and waits for its diff to show exactly the hunks of `expected` lines. */
async function select(list, expectedCount) {
  await until(`return !!document.querySelector('[data-group=${list}] [data-file="h.txt"]')`);
  await page(`document.querySelector('[data-group=${list}] [data-file="h.txt"]').click(); return true;`);
  await until(
    `const pane = document.querySelector('[data-testid=local-diff-pane]');
     return pane.querySelectorAll('[data-hunk-index]').length === arguments[0].n &&
       !!pane.querySelector('button[title="' + arguments[0].title + '"]');`,
    { n: expectedCount, title: list === "Staged" ? "Unstage this hunk" : "Stage this hunk" },
  );
}
/** Clicks a hunk button of the n-th hunk shown and waits until the pane shows `thenCount` hunks. */
async function hunkButton(n, title) {
  await act(
    program.session,
    `const h = document.querySelectorAll('[data-testid=local-diff-pane] [data-hunk-index]')[arguments[0].n];
     const b = h && h.querySelector('button[title="' + arguments[0].title + '"]');
     if (!b) throw new Error('no ' + arguments[0].title + ' on hunk ' + arguments[0].n); b.click(); return true;`,
    { n, title },
  );
}
const waitHunks = (n) => until(`return document.querySelectorAll('[data-testid=local-diff-pane] [data-hunk-index]').length === arguments[0]`, n);

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  work = join(home, "repos", "hunks");
  mkdirSync(work, { recursive: true });
  git(work, "init", "-q");
  writeFileSync(join(work, "h.txt"), lines(40));
  git(work, "add", ".");
  git(work, "commit", "-qm", "Initial");
  // Three hunks far enough apart never to merge.
  writeFileSync(join(work, "h.txt"), lines(40, { 5: "edit five", 20: "edit twenty", 35: "edit thirty-five" }));
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: work } });
  await openThroughDialog(program.session);
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("single hunks", () => {
  it("stages the middle hunk of an unstaged file", async () => {
    await select("Unstaged", 3);
    await shot("gitops-hunks-unstaged");
    await hunkButton(1, "Stage this hunk");
    await until(`return !!document.querySelector('[data-group=Staged] [data-file="h.txt"]')`);
    await waitHunks(2);
    assert.deepEqual(added(true), ["edit twenty"]);
    assert.deepEqual(added(false), ["edit five", "edit thirty-five"]);
  });

  it("stages the second hunk of the partially staged file from its unstaged list", async () => {
    await select("Unstaged", 2);
    const headers = await shownHeaders();
    assert.match(headers[1], /@@ -32,7 \+32,7 @@/);
    await hunkButton(1, "Stage this hunk");
    await waitHunks(1);
    assert.deepEqual(added(true), ["edit twenty", "edit thirty-five"]);
    assert.deepEqual(added(false), ["edit five"]);
  });

  it("unstages the second hunk of the staged list and leaves the working tree alone", async () => {
    await select("Staged", 2);
    await shot("gitops-hunks-staged");
    await hunkButton(1, "Unstage this hunk");
    await waitHunks(1);
    assert.deepEqual(added(true), ["edit twenty"]);
    assert.deepEqual(added(false), ["edit five", "edit thirty-five"]);
    assert.equal(readFileSync(join(work, "h.txt"), "utf8"), lines(40, { 5: "edit five", 20: "edit twenty", 35: "edit thirty-five" }));
  });

  it("discards an unstaged hunk only after the confirmation", async () => {
    await select("Unstaged", 2);
    await hunkButton(0, "Discard this hunk (cannot be undone)");
    await until("return !!document.querySelector('[role=dialog]')");
    await shot("gitops-hunks-discard-confirm");
    assert.deepEqual(added(false), ["edit five", "edit thirty-five"], "nothing is discarded before the confirmation");
    await page(
      `const b = [...document.querySelector('[role=dialog]').querySelectorAll('button')].find((x) => x.textContent.trim() === 'Discard Hunk');
       b.click(); return true;`,
    );
    await until("return !document.querySelector('[role=dialog]')");
    await waitHunks(1);
    assert.deepEqual(added(false), ["edit thirty-five"]);
    assert.deepEqual(added(true), ["edit twenty"], "the staged hunk is kept");
    assert.equal(readFileSync(join(work, "h.txt"), "utf8"), lines(40, { 20: "edit twenty", 35: "edit thirty-five" }));
    await shot("gitops-hunks-after-discard");
  });
});
