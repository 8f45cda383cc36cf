// The secret gate of a 10 MB change from the window: from the click on "Start
// Review" until the gate is painted with its findings, timed in the page, with
// the longest task the page ran meanwhile and until every row of the gate is
// drawn (the page must keep answering while the diff is fetched, scanned and
// redacted, and while the gate's list fills). The change is built from this
// project's own sources, staged as new files in a fresh repository, with a few
// planted credentials. The baseline, in the same run: one `grep -E` of the
// scanner's patterns (every rule, translated as the scanner's own benchmark does) over the same
// diff, from the shell. Rounds alternate the sides; the gate is cancelled
// between them, so nothing is ever sent. BUSY_LOOPS_PER_CORE=2 runs both
// sides with the machine loaded: that many busy loops per core for the rounds,
// started in a session of their own as another program's work would be (Linux
// shares the CPU between sessions first: loops in the benchmark's own session
// would share the program's part of the machine and leave its page thread
// waiting seconds for a CPU, which no user's machine does to a program).
// Every gap between two turns of the page is weighed by how long the page's
// thread ran in it (Linux's own count): the longest page task is the page's
// work, apart from the time the thread only waited for a CPU, which is shown
// beside it.
import { execFileSync, spawn } from "node:child_process";
import { availableParallelism } from "node:os";
import { statSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { launch, waitFor } from "../../e2e/lib/program.mjs";
import { openThroughDialog } from "../../e2e/support/mainWindowRepo.mjs";
import { settingsHome } from "../../e2e/support/settingsHome.mjs";
import { largeSourceChange } from "../../e2e/support/largeSourceChange.mjs";
import { median } from "./history_repository.mjs";
import { LISTED_GAP_MS } from "./pageWatch.mjs";
import { pageThreadClock } from "./webProcess.mjs";

const MEGABYTES = Number(process.env.MEGABYTES || 10);
const ROUNDS = Number(process.env.ROUNDS || 5);
const BUSY_LOOPS_PER_CORE = Number(process.env.BUSY_LOOPS_PER_CORE || 0);
const GOAL = 2;
const TASK_GOAL_MS = 100;
const WAIT_MS = 300000;
const projectRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

/** Median and range of a round's figures. */
const figure = (v, unit = " ms", digits = 0) =>
  `${median(v).toFixed(digits)}${unit} (${Math.min(...v).toFixed(digits)}..${Math.max(...v).toFixed(digits)}${unit})`;

/** The scanner's patterns in POSIX extended syntax, as its own benchmark makes them from its rules. */
async function grepPatterns(folder) {
  const bundle = join(folder, "secret-grep-patterns.mjs");
  execFileSync(join(projectRoot, "node_modules/.bin/rolldown"), [join(projectRoot, "bench/support/secretGrepPatterns.ts"), "-f", "esm", "-p", "node", "-o", bundle], {
    stdio: "pipe",
  });
  return (await import(pathToFileURL(bundle).href)).GREP_PATTERNS;
}

const { home, cleanup } = settingsHome({
  activeProvider: "claude-api",
  aiProviders: [{ provider: "claude", apiKey: "bench-only-key", isConfigured: true }],
  agenticReviewEnabled: false,
});
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };

writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Bench\n\temail = bench@example.com\n[init]\n\tdefaultBranch = main\n");
const repo = join(home, "repos", "sources");
const diffText = largeSourceChange(repo, env, MEGABYTES);

const diffFile = join(home, "change.diff");
writeFileSync(diffFile, diffText);
const diffBytes = statSync(diffFile).size;
const patterns = await grepPatterns(home);
const GREP_PATTERN_COUNT = patterns.length;
const grepArgs = ["-E", "-c", ...patterns.flatMap((p) => ["-e", p]), diffFile];

function shellGrep() {
  const t0 = performance.now();
  try {
    execFileSync("grep", grepArgs, { encoding: "utf8" });
  } catch (failure) {
    // grep exits 1 when nothing matches; anything else is a broken baseline.
    if (failure.status !== 1) throw failure;
  }
  return performance.now() - t0;
}

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;
const page = (script, args = []) => session.execute(script, args);
const click = (selector) => page("document.querySelector(arguments[0]).click(); return true;", [selector]);

/**
 * Clicks "Start Review" and resolves with the milliseconds until the gate is
 * painted with its findings, its finding count, and the longest gap between
 * two turns of the page's event loop from the click until the gate (a task
 * that ran that long kept the page from answering); long tasks WebKit reports
 * are counted too where it has them.
 */
const startToGate = () =>
  session.executeAsync(
    `const done = arguments[arguments.length - 1];
     let longest = 0;
     let last = performance.now();
     let ticking = true;
     // Where each long gap fell, from the click, to tell which step ran it.
     const gaps = [];
     const channel = new MessageChannel();
     channel.port1.onmessage = () => {
       const now = performance.now();
       if (now - last >= ${LISTED_GAP_MS}) gaps.push([last - start, now - last]);
       longest = Math.max(longest, now - last);
       last = now;
       if (ticking) channel.port2.postMessage(0);
     };
     let observed = null;
     try {
       observed = new PerformanceObserver((list) => { for (const e of list.getEntries()) longest = Math.max(longest, e.duration); });
       observed.observe({ type: 'longtask', buffered: false });
     } catch { observed = null; }
     let finished = false;
     const finish = (ms) => {
       if (finished) return;
       finished = true;
       observer.disconnect();
       clearTimeout(limit);
       ticking = false;
       observed?.disconnect();
       done([ms, longest, document.querySelectorAll('[data-testid=gate-finding]').length, wallStart, gaps]);
     };
     const shown = () => !!document.querySelector('[data-testid=secret-gate] [data-testid=gate-finding]') || !!document.querySelector('[data-testid=review-error]');
     const rows = () => document.querySelectorAll('[data-testid=gate-finding]').length;
     // The gate counts as painted with its first rows; the page's tasks are
     // watched on until its list has stopped growing for a few frames, so rows
     // drawn after the first count against the goal too.
     let painted = -1;
     const untilSettled = (count, still) => requestAnimationFrame(() => {
       const now = rows();
       if (now === count && still >= 3) finish(painted);
       else untilSettled(now, now === count ? still + 1 : 0);
     });
     const observer = new MutationObserver(() => {
       if (finished || painted >= 0 || !shown()) return;
       requestAnimationFrame(() => setTimeout(() => {
         if (painted >= 0) return;
         painted = performance.now() - start;
         untilSettled(rows(), 0);
       }, 0));
     });
     observer.observe(document.body, { subtree: true, childList: true });
     const limit = setTimeout(() => finish(-1), ${WAIT_MS});
     channel.port2.postMessage(0);
     const start = performance.now();
     const wallStart = Date.now();
     document.querySelector('[data-testid=start-review]').click();`,
  );

/** The diff alone through the bridge, as the review asks for it: its time and the longest page task meanwhile. */
const diffOnly = () =>
  session.executeAsync(
    `const [path, done] = arguments;
     let longest = 0, last = performance.now(), ticking = true;
     const channel = new MessageChannel();
     channel.port1.onmessage = () => { const now = performance.now(); longest = Math.max(longest, now - last); last = now; if (ticking) channel.port2.postMessage(0); };
     channel.port2.postMessage(0);
     const start = performance.now();
     window.__QUORVANE_IPC__.invokeInParts("get_local_changes_diff", { path, scope: "all" }, false).then((diff) => {
       const ms = performance.now() - start;
       setTimeout(() => { ticking = false; done([ms, longest, diff.length]); }, 0);
     }, (failure) => done([-1, 0, String(failure)]));`,
    [repo],
  );

const ui = [];
const shell = [];
/** Per round: the longest gap between two turns of the page, and the longest the page's own work in a gap. */
const gapsLongest = [];
const tasks = [];
/** Per round: how long the page's thread waited for a CPU in the gap that held its longest work. */
const cpuWaits = [];
let findings = 0;
/** The busy loops of a loaded run: started once the program is up, ended with the rounds. */
const busy = [];
const pageThread = pageThreadClock(program.programPid());

try {
  await openThroughDialog(session, { timeout: WAIT_MS });
  // The working-tree scan of the new change ends before the user clicks.
  await waitFor(session, "return !!document.querySelector('[data-testid=secret-findings-panel]')", { timeout: WAIT_MS });
  await click("[data-testid=toolbar-ai-review]");
  await waitFor(session, "const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled", { timeout: WAIT_MS });
  const [fetchMs, fetchTask] = (await diffOnly()).map(Number);
  console.log(`of which the diff through the bridge alone: ${fetchMs.toFixed(0)} ms, longest page task meanwhile ${fetchTask.toFixed(0)} ms`);
  for (let i = 0; i < BUSY_LOOPS_PER_CORE * availableParallelism(); i++) {
    busy.push(spawn(process.execPath, ["-e", "for (;;) {}"], { stdio: "ignore", detached: true }));
  }
  for (let i = 0; i <= ROUNDS; i++) {
    const shellMs = shellGrep();
    pageThread.clear();
    const [uiMs, longestGap, count, wallStart, gaps] = await startToGate();
    if (uiMs < 0) throw new Error("the gate did not show");
    const work = pageThread.longestWork(wallStart, gaps);
    const over = gaps.filter(([, length]) => length > TASK_GOAL_MS).map(([at, length]) => `${at.toFixed(0)}+${length.toFixed(0)}`);
    if (over.length) console.log(`round ${i}: gaps between turns of the page over ${TASK_GOAL_MS} ms (start after the click + length, ms): ${over.join(" ")}`);
    console.log(
      `round ${i}: gate ${uiMs.toFixed(0)} ms, grep ${shellMs.toFixed(0)} ms; longest gap ${longestGap.toFixed(0)} ms; the page's longest own work ` +
        `${work.ran.toFixed(0)} ms, in the gap at ${work.at.toFixed(0)}+${work.length.toFixed(0)} ms, where it also waited ${work.waited.toFixed(0)} ms for a CPU`,
    );
    if (await page("return !!document.querySelector('[data-testid=review-error]')")) {
      throw new Error(`the review failed: ${await page("return document.querySelector('[data-testid=review-error]').textContent")}`);
    }
    if (i === ROUNDS) await program.screenshot("review-secret-gate-10mb");
    await click("[data-testid=gate-cancel]");
    await waitFor(session, "const b = document.querySelector('[data-testid=start-review]'); return !document.querySelector('[data-testid=secret-gate]') && !!b && !b.disabled", { timeout: WAIT_MS });
    if (i === 0) continue; // warm-up
    findings = count;
    shell.push(shellMs);
    ui.push(uiMs);
    gapsLongest.push(longestGap);
    tasks.push(work.ran);
    cpuWaits.push(work.waited);
  }
  const ratios = ui.map((ms, i) => ms / shell[i]);
  const ratio = median(ui) / median(shell);
  const longest = Math.max(...tasks);
  const verdict = (ok) => (ok ? "OK" : "MISSED");
  console.log(
    `secret gate of a ${(diffBytes / 1048576).toFixed(1)} MB change from the window (click on Start Review to the gate painted, ${findings} findings listed), ` +
      `${ROUNDS} rounds, ${busy.length ? `${busy.length} busy loops (${BUSY_LOOPS_PER_CORE} per core) in a session of their own` : "no load added"}:\n` +
      `  the gate ${figure(ui)}; grep -E of the same ${GREP_PATTERN_COUNT} patterns over the same diff ${figure(shell)}\n` +
      `  ratio of the medians ${ratio.toFixed(2)}, per round ${figure(ratios, "", 2)} (goal at most ${GOAL}) ${verdict(ratio <= GOAL)}\n` +
      `  longest page task (the page's thread running) ${longest.toFixed(0)} ms, per round ${figure(tasks)} (goal at most ${TASK_GOAL_MS}) ${verdict(longest <= TASK_GOAL_MS)}\n` +
      `  longest gap between two turns of the page ${figure(gapsLongest)}; in the gap of each round's longest task the thread waited for a CPU ${figure(cpuWaits)}`,
  );
} finally {
  pageThread.stop();
  for (const loop of busy) loop.kill();
  await program.stop();
  cleanup();
}
