// A history of 1,000,000 commits through the window: scrolled to its root row
// as a user holding End does (the list scrolled to its end at the keyboard's
// repeat rate) and as one dragging the scroll bar to its end (every frame),
// each timed in the page until the root commit's row shows, with the longest
// frame meanwhile. The baseline, in the same run: one `git log` of the whole
// history in graph order with the command's format, read through a pipe.
// Reported besides: the peak memory (VmHWM) of the program and of its web
// process over the whole run, against their bounds. The history is made with
// git fast-import (a topic branch merged every 50 commits, a tag every 1,000,
// its commit-graph file written); making it is not timed.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openRepositoryInWindow } from "../../e2e/support/mainWindow.mjs";
import { dropRepository } from "./drop_repository.mjs";
import { WHOLE_LOG_ARGS, gitIn, historyShape, makeHistoryRepository, makeSmallRepository } from "./history_repository.mjs";
import { scrollListToRoot } from "./history_scroll.mjs";
import { webProcesses } from "./webProcess.mjs";

const COMMITS = Number(process.env.COMMITS || 1_000_000);
const SCROLL_GOAL = 3;
const FRAME_GOAL = 100;
const WEB_GOAL_MIB = 1024;
const PROGRAM_GOAL_MIB = 512;
const KEY_REPEAT_MS = 33;
// A scroll to the root may take minutes before the mend; the page script waits for it.
const SCRIPT_LIMIT_MS = 30 * 60 * 1000;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = gitIn(env);

const repo = join(home, "repos", "history-1m");
makeHistoryRepository(git, repo, COMMITS);
git(repo, ["commit-graph", "write", "--reachable"]);
const small = join(home, "repos", "small");
makeSmallRepository(git, small);
const { total, root } = historyShape(git, repo);

/** One git log of the whole history, its output read through a pipe as it comes. */
function pipedWholeLog() {
  return new Promise((resolve, reject) => {
    const t0 = performance.now();
    const child = spawn("git", WHOLE_LOG_ARGS, { cwd: repo, env, stdio: ["ignore", "pipe", "inherit"] });
    let lines = 0;
    child.stdout.on("data", (chunk) => {
      for (let i = chunk.indexOf(10); i !== -1; i = chunk.indexOf(10, i + 1)) lines += 1;
    });
    child.on("error", reject);
    child.on("close", (code) => {
      if (code !== 0 || lines < total) reject(new Error(`git log ended with ${code} after ${lines} of ${total} commits`));
      else resolve(performance.now() - t0);
    });
  });
}

const peakMiB = (pid) => {
  try {
    return Number(/^VmHWM:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;
  } catch {
    return 0;
  }
};

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;
await session.command("POST", "/timeouts", { script: SCRIPT_LIMIT_MS });

const rowsShown = () => waitFor(session, "return document.querySelectorAll('[data-commit-list] [data-commit-hash]').length > 10", { timeout: 300000 });

/** The history opened afresh (the small repository shown between), then scrolled to its root. */
async function scrollToRoot(everyMs) {
  await dropRepository(session, small, { timeout: 300000 });
  git(repo, ["branch", "-f", `bench-${everyMs}`, "HEAD~1"]); // a fresh walk of the history
  await dropRepository(session, repo, { timeout: 300000 });
  await rowsShown();
  return scrollListToRoot(session, root, everyMs);
}

try {
  await openRepositoryInWindow(session, repo, { tab: "commits", timeout: 300000 });
  await rowsShown();
  const before = await pipedWholeLog();
  const held = await scrollToRoot(KEY_REPEAT_MS);
  await program.screenshot("history-1m-at-root-held");
  const dragged = await scrollToRoot(0);
  await program.screenshot("history-1m-at-root-dragged");
  const after = await pipedWholeLog();
  const gitMs = (before + after) / 2;
  const pid = program.programPid();
  const web = Math.max(0, ...webProcesses(pid).map(peakMiB));
  const own = peakMiB(pid);
  const verdict = (ok) => (ok ? "OK" : "MISSED");
  console.log(`history of ${total} commits; one git log of it through a pipe: ${gitMs.toFixed(0)} ms (${before.toFixed(0)} before, ${after.toFixed(0)} after)`);
  for (const [how, run] of [[`holding End (every ${KEY_REPEAT_MS} ms)`, held], ["dragging to the end every frame", dragged]]) {
    const ratio = run.ms / gitMs;
    console.log(
      `scroll the window's history to the root row ${how}: ${run.ms.toFixed(0)} ms, ratio ${ratio.toFixed(2)} (goal at most ${SCROLL_GOAL}); ` +
        `longest frame ${run.longest.toFixed(0)} ms (goal at most ${FRAME_GOAL}) ${verdict(ratio <= SCROLL_GOAL && run.longest <= FRAME_GOAL)}`,
    );
  }
  console.log(`peak memory of the web process ${web.toFixed(0)} MiB (goal under ${WEB_GOAL_MIB}) ${verdict(web < WEB_GOAL_MIB)}`);
  console.log(`peak memory of the program ${own.toFixed(0)} MiB (goal under ${PROGRAM_GOAL_MIB}) ${verdict(own < PROGRAM_GOAL_MIB)}`);
} finally {
  await program.stop();
  cleanup();
}
