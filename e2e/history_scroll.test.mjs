// Scrolling a long history from its newest commit to its root in the real
// window: a 20,000-commit repository with topic branches merged back and tags,
// made with git fast-import, scrolled steadily by the page's own frames until
// the root commit's row is on screen. Prints how long it took and in how many
// frames the scroll reached the end of the loaded rows while more history was
// still to come (the frames a user would have waited for rows).
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, waitFor } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

const COMMITS = 20000;
const env = { ...process.env, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (repo, args, input) => execFileSync("git", ["-C", repo, ...args], { env, input, maxBuffer: 1 << 28, encoding: "utf8" });

/** A main line with a topic branch of six commits merged back every 40 commits and a tag every 2,000. */
function makeLongHistory() {
  const repo = mkdtempSync(join(tmpdir(), "quorvane-long-history-"));
  git(repo, ["init", "-q", "-b", "main"]);
  const out = [];
  let mark = 0;
  let time = 1_600_000_000;
  const commit = (branch, message, parents) => {
    mark += 1;
    time += 60;
    out.push(`commit refs/heads/${branch}`, `mark :${mark}`, `author Long Author <long@example.com> ${time} +0000`,
      `committer Long Author <long@example.com> ${time} +0000`, `data ${Buffer.byteLength(message)}`, message);
    if (parents[0]) out.push(`from :${parents[0]}`);
    for (const p of parents.slice(1)) out.push(`merge :${p}`);
    out.push(`M 100644 inline file${mark % 50}.txt`, `data ${String(mark).length + 1}`, `${mark}`, "");
    return mark;
  };
  let main = 0;
  while (mark < COMMITS) {
    if (main && mark % 40 === 30 && mark + 7 <= COMMITS) {
      let topic = main;
      for (let i = 0; i < 6; i++) topic = commit("topic", `Topic work ${mark + 1}`, [topic]);
      main = commit("main", `Merge topic at ${mark + 1}`, [main, topic]);
    } else {
      main = commit("main", `Change ${mark + 1}`, main ? [main] : []);
    }
    if (mark % 2000 === 0) out.push(`reset refs/tags/v${mark / 2000}`, `from :${main}`, "");
  }
  git(repo, ["fast-import", "--quiet"], out.join("\n") + "\n");
  git(repo, ["reset", "-q", "--hard", "main"]);
  return repo;
}

describe("scrolling a long history", () => {
  let repo;
  let program;
  let session;

  before(async () => {
    repo = makeLongHistory();
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
    session = program.session;
    await openRepositoryInWindow(session, repo, { tab: "commits" });
    await waitFor(session, "return document.querySelectorAll('[data-commit-hash]').length > 10", { timeout: 60000 });
  });

  after(async () => {
    await program?.stop();
    if (repo) rmSync(repo, { recursive: true, force: true });
  });

  it("scrolls from the newest commit to the root, every row on the way loaded in time", async () => {
    assert.equal(Number(git(repo, ["rev-list", "--count", "--all"]).trim()), COMMITS);
    const root = git(repo, ["rev-list", "--max-parents=0", "main"]).trim();
    // Twenty rows a frame, as a fast steady scroll; the script ends once the root's row is on screen.
    // Each frame's own script time is measured apart from the frame interval (which under a
    // software-painted display is mostly painting): from the frame's first scroll event (the
    // list's handlers render the rows there) to the end of this frame's callback, with the
    // forced layout of the new rows counted on its own.
    await session.execute(
      `const [root] = arguments;
       const list = document.querySelector('[data-commit-list]');
       const start = performance.now();
       let frames = 0, waited = 0, rowsSeen = 0, previous = 0, scrollStart = 0, loadedHeight = 0;
       const script = [], layout = [], interval = [], pageArrived = [];
       const onScroll = () => { if (!scrollStart) scrollStart = performance.now(); };
       window.addEventListener('scroll', onScroll, { capture: true, passive: true });
       window.__historyScroll = null;
       const step = () => {
         const frameStart = performance.now();
         frames += 1;
         if (previous) interval.push(frameStart - previous);
         previous = frameStart;
         const handlers = scrollStart ? frameStart - scrollStart : 0;
         scrollStart = 0;
         const height = list.scrollHeight;
         const laidOut = performance.now();
         // Aligned with the intervals: whether a page of rows came in since the frame before
         // (the loading line below the rows comes and goes by a row's height).
         if (frames > 1) pageArrived.push(height - loadedHeight > 28 * 50);
         loadedHeight = height;
         const atEnd = list.scrollTop + list.clientHeight >= height - 1;
         const finished = list.textContent.includes('End of commit history');
         if (atEnd && !finished) waited += 1;
         rowsSeen = Math.max(rowsSeen, list.querySelectorAll('[data-commit-hash]').length);
         const rootRow = document.querySelector('[data-commit-hash="' + root + '"]');
         const shown = rootRow && rootRow.getBoundingClientRect().bottom <= list.getBoundingClientRect().bottom + 1;
         if (shown && finished) {
           window.removeEventListener('scroll', onScroll, { capture: true });
           window.__historyScroll = { ms: performance.now() - start, frames, waited, rowsSeen, script, layout, interval, pageArrived };
           return;
         }
         list.scrollTop += 28 * 20;
         script.push(handlers + (performance.now() - laidOut));
         layout.push(laidOut - frameStart);
         requestAnimationFrame(step);
       };
       requestAnimationFrame(step);
       return true;`,
      [root],
    );
    await waitFor(session, "return !!window.__historyScroll", { timeout: 600000 });
    const result = await session.execute("return window.__historyScroll");
    const sortedAt = (values, q) => {
      const sorted = [...values].sort((a, b) => a - b);
      return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
    };
    const spread = (values) =>
      `median ${sortedAt(values, 0.5).toFixed(1)} ms (p90 ${sortedAt(values, 0.9).toFixed(1)}, max ${sortedAt(values, 1).toFixed(1)})`;
    // Whether the page's own work grows with the rows loaded: the first fifth of the scroll against the last.
    const fifths = (values) => {
      const fifth = Math.floor(values.length / 5);
      return `first fifth ${sortedAt(values.slice(0, fifth), 0.5).toFixed(1)} ms, last fifth ${sortedAt(values.slice(-fifth), 0.5).toFixed(1)} ms`;
    };
    const afterPage = result.interval.filter((_, i) => result.pageArrived[i]);
    const steady = result.interval.filter((_, i) => !result.pageArrived[i]);
    console.log(
      `scrolled ${COMMITS} commits to the root in ${(result.ms / 1000).toFixed(1)} s over ${result.frames} frames; ` +
        `the scroll reached the end of the loaded rows in ${result.waited} of them`,
    );
    console.log(`page script per frame: ${spread(result.script)}; medians: ${fifths(result.script)}`);
    console.log(`forced layout per frame: ${spread(result.layout)}; medians: ${fifths(result.layout)}`);
    console.log(
      `frame interval: ${spread(result.interval)}; medians: ${fifths(result.interval)}; ` +
        `${afterPage.length} frames with rows just in: median ${sortedAt(afterPage, 0.5).toFixed(1)} ms, the others ${sortedAt(steady, 0.5).toFixed(1)} ms`,
    );
    assert.ok(result.rowsSeen < 120, `rows rendered at once: ${result.rowsSeen}`);
    await program.screenshot("history-scrolled-to-root");
    // The rows at the end fill the view.
    const [rows, fit] = await session.execute(
      "const list = document.querySelector('[data-commit-list]'); return [list.querySelectorAll('[data-commit-hash]').length, Math.floor(list.clientHeight / 28)]",
    );
    assert.ok(fit > 5 && rows >= fit, `${rows} rows in a view of ${fit}`);
  });
});
