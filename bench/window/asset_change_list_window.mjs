// The asset diff view in the window on a 5,000-row Blueprint diff against a 50-row one:
// from the reply reaching the page until the change list's first rows are painted, timed
// in the page (the view marks the reply's arrival). Then the
// 5,000-row list is scrolled a frame at a time and the median gap between frames is set
// against the same window idle. Each round opens a commit of its own, so no reply comes
// from the view's cache; rounds alternate the two sizes.
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openRepositoryInWindow, showCommitRow } from "../../e2e/support/mainWindow.mjs";
import { assetRepository } from "./asset_repository.mjs";
import { median, spread } from "./history_repository.mjs";

const ROUNDS = Number(process.env.ROUNDS || 9);
const GOAL = 3;
const SCROLL_GOAL = 2;
const writer = resolve("build/bench/support/blueprint_pair_writer");

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };

// 2,000 nodes with 640 changed (5,000 rows kept of 5,120) and 20 nodes with 6 changed (48 rows).
const packages = join(home, "packages");
execFileSync(writer, [join(packages, "big"), "2000", "640"]);
execFileSync(writer, [join(packages, "small"), "20", "6"]);
const { repo, put: commitFile } = assetRepository(home, env);
const put = (size, version, message) =>
  commitFile(join(packages, size, `${version}.uasset`), size === "big" ? "Content/BP_Big.uasset" : "Content/BP_Small.uasset", message);
put("big", "old", "Add the big Blueprint");
put("small", "old", "Add the small Blueprint");
const commits = { big: [], small: [] };
for (let i = 0; i <= ROUNDS; i++)
  for (const size of ["big", "small"]) commits[size].push(put(size, i % 2 ? "old" : "new", `Change the ${size} Blueprint ${i}`));

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;
const page = (script, ...args) => session.execute(script, args);

await openRepositoryInWindow(session, repo, { tab: "commits" });

/** Opens the commit's asset and resolves with the milliseconds from its reply to its first change rows painted. */
async function open(hash, file) {
  await showCommitRow(session, hash);
  await page(`document.querySelector('[data-commit-list] [data-commit-hash="${hash}"]').click(); performance.clearMarks("uasset-diff-reply"); return true`);
  await waitFor(session, `return !!document.querySelector('[data-commit-file-tree] [data-file-path="${file}"]') && !document.querySelector('[data-testid=uasset-changes]')`);
  return session.executeAsync(
    `const [file, done] = arguments;
     let finished = false;
     const finish = (ms) => { if (finished) return; finished = true; observer.disconnect(); done(ms); };
     const check = () => {
       const reply = performance.getEntriesByName("uasset-diff-reply").at(-1);
       if (!reply || !document.querySelector('[data-testid=uasset-changes] [data-change-row]')) return;
       observer.disconnect();
       requestAnimationFrame(() => setTimeout(() => finish(performance.now() - reply.startTime)));
     };
     const observer = new MutationObserver(check);
     observer.observe(document.body, { childList: true, subtree: true });
     setTimeout(() => finish(-1), 600000);
     document.querySelector('[data-commit-file-tree] [data-file-path="' + file + '"]').click();`,
    [file],
  );
}

/** The gaps between 120 frames, scrolling the change list by 66 pixels a frame or leaving it. */
const frameGaps = (scroll) =>
  session.executeAsync(
    `const [scroll, done] = arguments;
     const list = document.querySelector('[data-testid=uasset-changes]');
     const gaps = [];
     let last = performance.now();
     const step = () => {
       const now = performance.now();
       gaps.push(now - last);
       last = now;
       if (scroll) list.scrollTop += 66;
       if (gaps.length < 120) requestAnimationFrame(step); else done(gaps.slice(1));
     };
     requestAnimationFrame(step);`,
    [scroll],
  );

try {
  const times = { big: [], small: [] };
  const scrolled = [];
  const idle = [];
  for (let i = 0; i <= ROUNDS; i++) {
    for (const size of ["big", "small"]) {
      const ms = Number(await open(commits[size][i], size === "big" ? "Content/BP_Big.uasset" : "Content/BP_Small.uasset"));
      if (ms < 0) throw new Error(`the ${size} change list was not painted`);
      if (size === "big") {
        const lines = await page("return Number(document.querySelector('[data-testid=uasset-changes] [data-change-lines]')?.dataset.changeLines ?? 0)");
        if (lines < 5000) throw new Error(`only ${lines} lines in the big change list`);
        if (i > 0) {
          idle.push(median(await frameGaps(false)));
          scrolled.push(median(await frameGaps(true)));
          if (i === 1) await program.screenshot("asset-change-list-5000-scrolled");
        }
      }
      if (i > 0) times[size].push(ms);
    }
  }
  const ratio = median(times.big) / median(times.small);
  console.log(
    `asset change list in the window, from the reply to the rows painted: 5,000 rows ${median(times.big).toFixed(0)} ms (${spread(times.big)}) ` +
      `over 48 rows ${median(times.small).toFixed(0)} ms (${spread(times.small)}), ratio ${ratio.toFixed(2)} (goal at most ${GOAL}) ` +
      `over ${ROUNDS} rounds ${ratio <= GOAL ? "OK" : "MISSED"}`,
  );
  const scrollRatio = median(scrolled) / median(idle);
  console.log(
    `scrolling the 5,000-row list: median frame gap ${median(scrolled).toFixed(1)} ms (${spread(scrolled)}) over idle ` +
      `${median(idle).toFixed(1)} ms (${spread(idle)}), ratio ${scrollRatio.toFixed(2)} (goal at most ${SCROLL_GOAL}) ` +
      `${scrollRatio <= SCROLL_GOAL ? "OK" : "MISSED"}`,
  );
} finally {
  await program.stop();
  cleanup();
}
