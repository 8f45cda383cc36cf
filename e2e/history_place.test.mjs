// The history keeps the user's place in the real window: a tag made through the
// context menu at row 1,200 reloads the history with the selected commit, its
// row on screen and the pages loaded so far; a click on a sidebar branch or tag
// whose commit is not loaded yet pages the history in, with progress shown,
// then selects that commit and scrolls its row into view.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, waitFor } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

const COMMITS = 9000;
const env = { ...process.env, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (repo, args, input) => execFileSync("git", ["-C", repo, ...args], { env, input, maxBuffer: 1 << 28, encoding: "utf8" });

/** A straight main line with a tag at its 6,000th commit (row 3,000) and a branch left at its 40th, both far below the first page. */
function makeDeepRefsRepo() {
  const repo = mkdtempSync(join(tmpdir(), "quorvane-deep-refs-"));
  git(repo, ["init", "-q", "-b", "main"]);
  git(repo, ["config", "user.name", "Test Author"]);
  git(repo, ["config", "user.email", "author@example.com"]);
  const out = [];
  let time = 1_600_000_000;
  for (let mark = 1; mark <= COMMITS; mark++) {
    time += 60;
    const message = `Change ${mark}`;
    out.push("commit refs/heads/main", `mark :${mark}`, `committer Test Author <author@example.com> ${time} +0000`, `data ${message.length}`, message);
    if (mark > 1) out.push(`from :${mark - 1}`);
    out.push(`M 100644 inline file${mark % 20}.txt`, `data ${String(mark).length + 1}`, `${mark}`, "");
    if (mark === 40) out.push("reset refs/heads/old/start", `from :${mark}`, "");
    if (mark === 6000) out.push("reset refs/tags/v0.1-early", `from :${mark}`, "");
  }
  git(repo, ["fast-import", "--quiet"], out.join("\n") + "\n");
  git(repo, ["reset", "-q", "--hard", "main"]);
  return repo;
}

/** A real pointer click at the centre of `selector`'s element, which must be on screen. */
async function click(session, selector, button = 0) {
  const box = await session.execute(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`,
    [selector],
  );
  await session.command("POST", "/actions", {
    actions: [
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", x: box.x, y: box.y, duration: 0 }, { type: "pointerDown", button }, { type: "pointerUp", button }],
      },
    ],
  });
  await session.command("DELETE", "/actions");
}

async function type(session, text) {
  const actions = [...text].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]);
  await session.command("POST", "/actions", { actions: [{ type: "key", id: "typing", actions }] });
}

const row = (hash) => `[data-commit-hash="${hash}"]`;
/** True when the row of `hash` is drawn wholly inside the history list's visible box. */
const rowInView = (hash) =>
  `const el = document.querySelector('${row(hash)}'); const list = document.querySelector('[data-commit-list]');
   if (!el) return false; const r = el.getBoundingClientRect(), l = list.getBoundingClientRect();
   return r.top >= l.top - 1 && r.bottom <= l.bottom + 1;`;
const isSelected = (hash) => `return document.querySelector('${row(hash)}')?.getAttribute('aria-selected') === 'true'`;

describe("the history keeps the user's place", () => {
  let repo;
  let program;
  let session;

  before(async () => {
    repo = makeDeepRefsRepo();
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
    session = program.session;
    await openRepositoryInWindow(session, repo, { tab: "commits" });
    await waitFor(session, "return document.querySelectorAll('[data-commit-hash]').length > 10", { timeout: 60000 });
  });

  after(async () => {
    await program?.stop();
    if (repo) rmSync(repo, { recursive: true, force: true });
  });

  it("keeps the selection, the scroll position and the loaded pages when a tag is made at row 1,200", async () => {
    const target = git(repo, ["rev-parse", "main~1200"]).trim();
    // Scrolled as a user scrolls: pages come in as the list nears their end, until row 1,200 is drawn.
    await waitFor(
      session,
      `const list = document.querySelector('[data-commit-list]');
       if (document.querySelector('${row(target)}')) return true;
       list.scrollTop = Math.min(1200 * 28 - list.clientHeight / 2, list.scrollHeight);
       list.dispatchEvent(new Event('scroll'));
       return false;`,
      { timeout: 60000 },
    );
    await session.execute(`document.querySelector('${row(target)}').scrollIntoView({ block: 'center' }); return true`);
    await waitFor(session, `return (function(){ ${rowInView(target)} })()`);
    await click(session, row(target));
    await waitFor(session, isSelected(target));
    const before = await session.execute("const l = document.querySelector('[data-commit-list]'); return { top: l.scrollTop, height: l.scrollHeight }");

    await click(session, row(target), 2);
    await waitFor(session, "return !!document.querySelector('[role=menu]')");
    await session.execute("[...document.querySelectorAll('[role=menuitem]')].find((b) => b.textContent.includes('New Tag at This Commit')).click(); return true");
    await waitFor(session, "return document.activeElement?.hasAttribute('data-ref-name-input')");
    await type(session, "row-1200");
    await waitFor(session, "return document.querySelector('[data-ref-name-input]').value === 'row-1200'");
    await click(session, "[data-commit-dialog] [data-confirm]");
    await waitFor(session, "return !document.querySelector('[data-commit-dialog]')", { timeout: 20000 });
    assert.equal(git(repo, ["rev-parse", "row-1200^{commit}"]).trim(), target);

    // The reload is done once the new label is drawn on the row.
    await waitFor(session, `return !!document.querySelector('${row(target)} [data-ref-label="tag:row-1200"]')`, { timeout: 30000 });
    assert.ok(await session.execute(isSelected(target)), "the tagged commit is still selected");
    assert.ok(await session.execute(`return (function(){ ${rowInView(target)} })()`), "the tagged commit's row is still on screen");
    const after = await session.execute("const l = document.querySelector('[data-commit-list]'); return { top: l.scrollTop, height: l.scrollHeight }");
    assert.ok(Math.abs(after.top - before.top) <= 28, `scrolled from ${before.top} to ${after.top}`);
    assert.ok(after.height >= before.height, `the loaded history shrank from ${before.height} to ${after.height} px`);
    await program.screenshot("history-place-after-tag-at-row-1200");
  });

  // The tag lies nearer the newest commit than the branch: asked for first, each needs pages of its own.
  for (const { what, section, selector, ref } of [
    { what: "tag", section: "Tags", selector: '[data-tag="v0.1-early"]', ref: "v0.1-early" },
    { what: "branch", section: "Branches", selector: '[data-branch="old/start"]', ref: "old/start" },
  ]) {
    it(`pages the history in to a sidebar ${what} whose commit is not loaded, then selects it`, async () => {
      const target = git(repo, ["rev-parse", `${ref}^{commit}`]).trim();
      // Back to the top, so the commit is beyond what is loaded or drawn.
      await session.execute("document.querySelector('[data-commit-list]').scrollTop = 0; return true");
      assert.equal(await session.execute(`return !!document.querySelector('${row(target)}')`), false);
      await session.execute(
        `const b = document.querySelector('[data-section="' + arguments[0] + '"] button[aria-expanded]'); if (b.getAttribute('aria-expanded') === 'false') b.click(); return true;`,
        [section],
      );
      await waitFor(session, `return !!document.querySelector('${selector}')`);
      await session.execute(`document.querySelector('${selector}').scrollIntoView({ block: 'nearest' }); return true`);
      // Whatever progress line the panel draws while the pages come in is kept for the checks below.
      await session.execute(
        `window.__pagingSeen = [];
         const note = () => { const p = document.querySelector('[data-paging-to-ref]'); if (p) window.__pagingSeen.push(p.textContent); };
         window.__pagingWatch?.disconnect();
         window.__pagingWatch = new MutationObserver(note);
         window.__pagingWatch.observe(document.body, { subtree: true, childList: true, characterData: true });
         return true;`,
      );
      await click(session, selector);
      await waitFor(session, isSelected(target), { timeout: 120000 });
      await waitFor(session, `return (function(){ ${rowInView(target)} })()`);
      const seen = await session.execute("window.__pagingWatch.disconnect(); return window.__pagingSeen");
      assert.ok(seen.length > 0, "progress was shown while the history paged in");
      assert.ok(seen.every((text) => text.includes(ref)), `progress names the ${what}: ${seen[0]}`);
      assert.equal(await session.execute("return !!document.querySelector('[data-paging-to-ref]')"), false);
      await program.screenshot(`history-place-selected-${what}`);
    });
  }
});
