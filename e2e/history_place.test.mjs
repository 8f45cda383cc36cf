// The history keeps the user's place in the real window: a tag made at row
// 1,200 leaves the selection, the scroll position and the loaded pages as
// they were; a click on a sidebar branch whose commit is not loaded yet pages
// the history in, with its progress shown, and selects that commit.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { launch, waitFor } from "./lib/program.mjs";
import { git, makeHistoryRepo } from "./support/historyRepo.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

const DEEP_ROW = 1200;

describe("the history keeps the user's place", () => {
  let fixture;
  let program;
  let session;
  let deep;

  before(async () => {
    fixture = makeHistoryRepo({ mainCommits: 1700 });
    // A branch far below the first page: the first-parent line's commit 1,500 from the top.
    deep = git(fixture.repo, "rev-parse", "main~1500").trim();
    git(fixture.repo, "branch", "old-release", deep);
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: fixture.repo } });
    session = program.session;
    await openRepositoryInWindow(session, fixture.repo, { tab: "commits" });
    await waitFor(session, "return document.querySelectorAll('[data-commit-hash]').length > 10", { timeout: 30000 });
  });

  after(async () => {
    await program?.stop();
    fixture?.cleanup();
  });

  it("pages in to a clicked branch that is not loaded and selects its commit", async () => {
    await waitFor(session, "return !!document.querySelector('[data-branch=\"old-release\"]')", { timeout: 30000 });
    assert.equal(await session.execute(`return !!document.querySelector('[data-commit-hash="${deep}"]')`), false);
    await session.execute("document.querySelector('[data-branch=\"old-release\"]').click(); return true");
    await waitFor(session, `return document.querySelector('[data-commit-hash="${deep}"]')?.getAttribute('aria-selected') === 'true'`, { timeout: 60000 });
    await program.screenshot("history-paged-to-branch");
    assert.equal(await session.execute("return !!document.querySelector('[data-paging-to-ref]')"), false);
    const box = await session.execute(`
      const row = document.querySelector('[data-commit-hash="${deep}"]').getBoundingClientRect();
      const list = document.querySelector('[data-commit-list]').getBoundingClientRect();
      return { row: row.top, top: list.top, bottom: list.bottom };`);
    assert.ok(box.row >= box.top && box.row <= box.bottom, `the selected row is in view: ${JSON.stringify(box)}`);
  });

  it("keeps the selection, the scroll and the loaded pages when a tag is made at row 1,200", async () => {
    const list = "document.querySelector('[data-commit-list]')";
    const rowTop = (hash) => `return document.querySelector('[data-commit-hash="${hash}"]').getBoundingClientRect().top - ${list}.getBoundingClientRect().top`;
    // Scroll to row 1,200 and select it.
    await session.execute(`${list}.scrollTop = ${DEEP_ROW} * 28 - 200; ${list}.dispatchEvent(new Event('scroll')); return true`);
    const target = await waitFor(session, `
      const rows = [...document.querySelectorAll('[data-commit-hash]')];
      const row = rows.find((r) => Math.round(parseFloat(r.parentElement.style.transform.replace(/[^\\d.]/g, '')) / 28) === ${DEEP_ROW});
      return row ? row.dataset.commitHash : false;`);
    await session.execute(`document.querySelector('[data-commit-hash="${target}"]').click(); return true`);
    await waitFor(session, `return document.querySelector('[data-commit-hash="${target}"]').getAttribute('aria-selected') === 'true'`);
    const loadedBefore = await session.execute("return document.querySelector('[data-commit-list]').scrollHeight");
    const scrollBefore = await session.execute(`return ${list}.scrollTop`);
    const topBefore = await session.execute(rowTop(target));

    await session.execute(`document.querySelector('[data-commit-hash="${target}"]').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 400, clientY: 300 })); return true`);
    await waitFor(session, "return !!document.querySelector('[role=menu]')");
    await session.execute("[...document.querySelectorAll('[role=menuitem]')].find((b) => b.textContent.includes('New Tag at This Commit')).click(); return true");
    await waitFor(session, "return document.activeElement?.hasAttribute('data-ref-name-input')");
    await session.execute(`
      const input = document.querySelector('[data-ref-name-input]');
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, 'row-1200');
      input.dispatchEvent(new Event('input', { bubbles: true }));
      return true`);
    await waitFor(session, "return document.querySelector('[data-ref-name-input]').value === 'row-1200'");
    await session.execute("document.querySelector('[data-commit-dialog] [data-confirm]').click(); return true");
    await waitFor(session, "return !document.querySelector('[data-commit-dialog]')", { timeout: 20000 });
    assert.equal(git(fixture.repo, "rev-parse", "row-1200^{commit}").trim(), target);
    await waitFor(session, "return !!document.querySelector('[data-ref-label=\"tag:row-1200\"]')", { timeout: 20000 });

    assert.equal(await session.execute(`return document.querySelector('[data-commit-hash="${target}"]')?.getAttribute('aria-selected')`), "true");
    assert.equal(await session.execute(`return ${list}.scrollTop`), scrollBefore);
    assert.equal(await session.execute(rowTop(target)), topBefore);
    assert.ok((await session.execute("return document.querySelector('[data-commit-list]').scrollHeight")) >= loadedBefore);
    await program.screenshot("history-tag-at-row-1200");
  });
});
