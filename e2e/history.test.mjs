// The commit history and the diff viewer in the real main window, on a real
// repository built by the test and opened through "Add Repository": lanes, merge curves and labels; paging while
// scrolling; click, Ctrl and Shift selection; a commit's files and a file's
// diff inline and side by side with highlighting and folding; and the
// context menu's new-branch and new-tag dialogs acting on the repository.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { launch, painted, waitFor } from "./lib/program.mjs";
import { git, makeHistoryRepo } from "./support/historyRepo.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

const CONTROL = "\uE009";
const SHIFT = "\uE008";

/** A real pointer click (with keys held) at the centre of the first element matching `selector`. */
async function click(session, selector, { button = 0, keys = [], index = 0 } = {}) {
  const box = await session.execute(
    `const el = document.querySelectorAll(arguments[0])[arguments[1]];
     if (!el) return null;
     el.scrollIntoView({ block: "nearest" });
     const r = el.getBoundingClientRect();
     return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`,
    [selector, index],
  );
  assert.ok(box, `no element ${selector} #${index}`);
  const pause = { type: "pause", duration: 0 };
  const actions = [
    {
      type: "key",
      id: "keyboard",
      actions: [...keys.map((value) => ({ type: "keyDown", value })), pause, pause, pause, ...keys.map((value) => ({ type: "keyUp", value }))],
    },
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        ...keys.map(() => pause),
        { type: "pointerMove", x: box.x, y: box.y, duration: 0 },
        { type: "pointerDown", button },
        { type: "pointerUp", button },
      ],
    },
  ];
  await session.command("POST", "/actions", { actions });
  await session.command("DELETE", "/actions");
}

async function type(session, text) {
  const actions = [...text].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]);
  await session.command("POST", "/actions", { actions: [{ type: "key", id: "typing", actions }] });
}

const count = (selector) => `return document.querySelectorAll(${JSON.stringify(selector)}).length`;
const rowHash = (index) => `return document.querySelectorAll('[data-commit-hash]')[${index}].dataset.commitHash`;
const selectedHashes = "return [...document.querySelectorAll('[data-commit-hash][data-multi-selected]')].map((e) => e.dataset.commitHash)";

describe("commit history and diff viewer", () => {
  let fixture;
  let program;
  let session;

  before(async () => {
    fixture = makeHistoryRepo();
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: fixture.repo } });
    session = program.session;
    await openRepositoryInWindow(session, fixture.repo, { tab: "commits" });
    await waitFor(session, "return document.querySelectorAll('[data-commit-hash]').length > 10", { timeout: 30000 });
  });

  after(async () => {
    await program?.stop();
    fixture?.cleanup();
  });

  it("lists commits with lanes, merge curves and branch, tag and HEAD labels", async () => {
    await waitFor(session, "return !!document.querySelector('[data-ref-label=HEAD]')");
    const labels = await session.execute("return [...document.querySelectorAll('[data-ref-label]')].map((e) => e.dataset.refLabel)");
    for (const wanted of ["HEAD", "main", "feature/open", "tag:v-latest"]) assert.ok(labels.includes(wanted), `label ${wanted} in ${labels}`);
    assert.equal(await session.execute(rowHash(0)), git(fixture.repo, "rev-parse", "main").trim());
    assert.ok(await session.execute(count("[data-graph-lane='1']")) > 0, "a second lane is drawn");
    await waitFor(session, count("path[data-merge]"));
    await program.screenshot("history-list");
  });

  it("pages more history in while scrolling and keeps the rendered rows bounded", async () => {
    const before = await session.execute(count("[data-commit-hash]"));
    await session.execute("const l = document.querySelector('[data-commit-list]'); l.scrollTop = l.scrollHeight;");
    await waitFor(session, "const l = document.querySelector('[data-commit-list]'); return l.scrollHeight > 28 * 550");
    await waitFor(session, "const l = document.querySelector('[data-commit-list]'); l.scrollTop = l.scrollHeight; return document.body.innerText.includes('End of commit history')");
    await session.execute("const l = document.querySelector('[data-commit-list]'); l.scrollTop = l.scrollHeight;");
    await painted(session);
    const rendered = await session.execute(count("[data-commit-hash]"));
    assert.ok(rendered < 120 && before < 120, `rows rendered: ${before}, then ${rendered}`);
    const firstCommit = git(fixture.repo, "rev-list", "--max-parents=0", "main").trim();
    await waitFor(session, `return !!document.querySelector('[data-commit-hash="${firstCommit}"]')`);
    await program.screenshot("history-end");
    await session.execute("document.querySelector('[data-commit-list]').scrollTop = 0");
    await waitFor(session, "return document.querySelector('[data-commit-list]').scrollTop === 0 && !!document.querySelector('[data-ref-label=HEAD]')");
  });

  it("selects with a click, toggles with Ctrl and selects a range with Shift", async () => {
    const hashes = await session.execute("return [...document.querySelectorAll('[data-commit-hash]')].slice(0, 8).map((e) => e.dataset.commitHash)");
    const row = (i) => `[data-commit-hash="${hashes[i]}"]`;
    await click(session, row(2));
    await waitFor(session, `return JSON.stringify(${selectedHashes.slice(7)}) === ${JSON.stringify(JSON.stringify([hashes[2]]))}`);
    await click(session, row(4), { keys: [CONTROL] });
    await waitFor(session, `const s = ${selectedHashes.slice(7)}; return s.length === 2 && s.includes(${JSON.stringify(hashes[4])})`);
    await click(session, row(6), { keys: [SHIFT] });
    await waitFor(session, `return (${selectedHashes.slice(7)}).join() === ${JSON.stringify(hashes.slice(4, 7).join())}`);
    await program.screenshot("history-selection");
    await click(session, row(1));
    await waitFor(session, `return (${selectedHashes.slice(7)}).join() === ${JSON.stringify(hashes[1])}`);
  });

  it("shows a commit's files and a file's diff inline and side by side, folding and expanding", async () => {
    await waitFor(session, "return !!document.querySelector('[data-file-path=\"src/app.ts\"]')");
    await click(session, '[data-file-path="src/app.ts"]');
    await waitFor(session, count("[data-diff-row=line]"));
    const colouredTokens = await session.execute("return [...document.querySelectorAll('[data-line-content] span[style]')].filter((s) => s.style.color).length");
    assert.ok(colouredTokens > 0, "TypeScript is highlighted");
    const addedColour = await session.execute(
      "const el = document.querySelector('[data-line-kind=add] [data-line-content]'); return getComputedStyle(el).color",
    );
    // The theme's inserted colour, the added colour made readable on the added row.
    const insertedColour = await session.execute(
      "const p = document.createElement('span'); p.style.color = 'var(--token-inserted)'; document.body.appendChild(p); const c = getComputedStyle(p).color; p.remove(); return c",
    );
    assert.equal(addedColour, insertedColour);
    assert.equal(addedColour, "rgb(80, 250, 123)");
    const folds = await session.execute(count("[data-fold-bar]"));
    assert.ok(folds > 0, "long unchanged runs are folded");
    await program.screenshot("diff-inline");
    const bar = await session.execute("return document.querySelector('[data-fold-bar]').dataset.foldBar");
    await click(session, `[data-fold-bar="${bar}"]`);
    await waitFor(session, `return !document.querySelector('[data-fold-bar="${bar}"]')`);
    await program.screenshot("diff-inline-expanded");
    await click(session, "[data-commit-detail] button[title='Side-by-side view']");
    await waitFor(session, count("[data-diff-row=split]"));
    assert.ok((await session.execute(count("[data-line-kind=empty], [data-line-kind=remove]"))) > 0);
    await program.screenshot("diff-split");
    await click(session, "[data-commit-detail] button[title='Inline view']");
    await waitFor(session, count("[data-diff-row=line]"));
  });

  it("creates a branch and a tag at a commit from the context menu", async () => {
    const target = await session.execute(rowHash(3));
    await click(session, `[data-commit-hash="${target}"]`, { button: 2 });
    await waitFor(session, "return !!document.querySelector('[role=menu]')");
    await program.screenshot("history-context-menu");
    await session.execute("[...document.querySelectorAll('[role=menuitem]')].find((b) => b.textContent.includes('New Branch from Here')).click()");
    await waitFor(session, "return document.activeElement?.hasAttribute('data-ref-name-input')");
    await type(session, "release/from e2e");
    await waitFor(session, "return document.querySelector('[data-ref-name-input]').value === 'release/from-e2e'");
    await program.screenshot("history-new-branch-dialog");
    await click(session, "[data-commit-dialog] [data-confirm]");
    await waitFor(session, "return !document.querySelector('[data-commit-dialog]')", { timeout: 20000 });
    assert.equal(git(fixture.repo, "rev-parse", "refs/heads/release/from-e2e").trim(), target);
    assert.equal(git(fixture.repo, "branch", "--show-current").trim(), "release/from-e2e");

    const tagTarget = await session.execute(rowHash(5));
    await click(session, `[data-commit-hash="${tagTarget}"]`, { button: 2 });
    await waitFor(session, "return !!document.querySelector('[role=menu]')");
    await session.execute("[...document.querySelectorAll('[role=menuitem]')].find((b) => b.textContent.includes('New Tag at This Commit')).click()");
    await waitFor(session, "return document.activeElement?.hasAttribute('data-ref-name-input')");
    await type(session, "v9.9.9");
    await click(session, "[data-tag-message-input]");
    await type(session, "release made from the history");
    await waitFor(session, "return document.querySelector('[data-tag-message-input]').value === 'release made from the history'");
    await program.screenshot("history-new-tag-dialog");
    await click(session, "[data-commit-dialog] [data-confirm]");
    await waitFor(session, "return !document.querySelector('[data-commit-dialog]')", { timeout: 20000 });
    assert.equal(git(fixture.repo, "rev-parse", "v9.9.9^{commit}").trim(), tagTarget);
    assert.equal(git(fixture.repo, "cat-file", "-t", "v9.9.9").trim(), "tag");
    assert.match(git(fixture.repo, "tag", "-n1", "v9.9.9"), /release made from the history/);
    await waitFor(session, "return !!document.querySelector('[data-ref-label=\"tag:v9.9.9\"]')", { timeout: 20000 });
    await program.screenshot("history-after-tag");
  });
});
