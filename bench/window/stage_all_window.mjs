// "Stage All" of 5,000 new files from the window: from the click until both
// lists are painted (the staged list holding every file, the untracked list
// empty), timed in the page, with the longest task the page ran meanwhile. The
// baseline, in the same run: git add -A plus git status from the shell. Rounds
// alternate; the index is reset between them.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openThroughDialog, reloadWindow } from "../../e2e/support/mainWindowRepo.mjs";
import { watchUntilPainted } from "./pageWatch.mjs";

const FILES = Number(process.env.FILES || 5000);
const FOLDERS = 50;
const ROUNDS = Number(process.env.ROUNDS || 7);
const GOAL = 2;
const TASK_GOAL_MS = 100;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, args) => execFileSync("git", args, { cwd, env, maxBuffer: 1 << 30, encoding: "utf8" });
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const spread = (v) => `${Math.min(...v).toFixed(0)}..${Math.max(...v).toFixed(0)} ms`;

writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Bench\n\temail = bench@example.com\n[init]\n\tdefaultBranch = main\n");
const repo = join(home, "repos", "many");
mkdirSync(repo, { recursive: true });
git(repo, ["init", "-q"]);
writeFileSync(join(repo, "README.md"), "bench\n");
git(repo, ["add", "."]);
git(repo, ["commit", "-qm", "base"]);
for (let f = 0; f < FOLDERS; f++) mkdirSync(join(repo, "src", `module${f}`), { recursive: true });
for (let i = 0; i < FILES; i++) writeFileSync(join(repo, "src", `module${i % FOLDERS}`, `file${i}.txt`), `new file ${i}\n`);

function shellStageAll() {
  git(repo, ["add", "-A"]);
  git(repo, ["status", "--porcelain", "-z", "-uall"]);
}

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
let opened = false;
const groupCount = (title) =>
  `(document.querySelector('[data-group="${title}"] span.rounded-full')?.textContent ?? '0')`;

/** The window with the repository open and every new file listed as untracked, ready for the click. */
async function ready() {
  git(repo, ["reset", "-q"]);
  if (opened) await reloadWindow(program.session, { timeout: 120000 });
  else await openThroughDialog(program.session, { timeout: 120000 });
  opened = true;
  await waitFor(program.session, `return ${groupCount("Untracked")} === '${FILES}' && !!document.querySelector('[data-group=Untracked] [data-file]')`, { timeout: 120000 });
  // The window's own start-up reads (history, tags, LFS) end before the user clicks.
  await new Promise((r) => setTimeout(r, 1500));
}

/**
 * Opens the menu of the first untracked file, clicks "Stage All" and resolves with the
 * milliseconds until the staged list holds every file and the untracked one none, once
 * painted, and the longest gap between two turns of the page's event loop from the
 * click until three seconds after the paint (a task that ran that long kept the page
 * from answering).
 */
const windowStageAll = () =>
  watchUntilPainted(program.session, {
    prelude: `const count = (title) => document.querySelector('[data-group="' + title + '"] span.rounded-full')?.textContent ?? '0';`,
    done: `count('Staged') === '${FILES}' && count('Untracked') === '0' && !!document.querySelector('[data-group=Staged] [data-file]')`,
    // The page's work does not end with the paint (the secret scan of the new changes
    // follows): the longest task is watched for three seconds more.
    tailMs: 3000,
    limitMs: 120000,
    before: `const row = document.querySelector('[data-group=Untracked] [data-file]');
      const r = row.getBoundingClientRect();
      row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: r.left + 10, clientY: r.top + 5 }));
      const item = [...document.querySelectorAll('[role=menuitem]')].find((b) => b.textContent.trim() === 'Stage All');`,
    act: "item.click();",
  });

const ui = [];
const shell = [];
const tasks = [];
try {
  for (let i = 0; i <= ROUNDS; i++) {
    git(repo, ["reset", "-q"]);
    const t0 = performance.now();
    shellStageAll();
    const shellMs = performance.now() - t0;
    await ready();
    const [uiMs, longestTask] = (await windowStageAll()).map(Number);
    if (uiMs < 0) throw new Error("the lists did not show the staged files");
    const staged = git(repo, ["diff", "--cached", "--name-only"]).trim().split("\n").length;
    if (staged !== FILES) throw new Error(`unexpected index after Stage All: ${staged} files`);
    if (i === 0) continue; // warm-up
    shell.push(shellMs);
    ui.push(uiMs);
    tasks.push(longestTask);
  }
  const ratio = median(ui) / median(shell);
  const longest = Math.max(...tasks);
  console.log(
    `stage all from the window (${FILES} new files, click to both lists painted): ${median(ui).toFixed(0)} ms (${spread(ui)}) ` +
      `over git add -A + git status ${median(shell).toFixed(0)} ms (${spread(shell)}), ratio ${ratio.toFixed(2)} ` +
      `(goal at most ${GOAL}) over ${ROUNDS} rounds ${ratio <= GOAL ? "OK" : "MISSED"}; ` +
      `longest page task ${longest.toFixed(0)} ms (median ${median(tasks).toFixed(0)} ms, goal at most ${TASK_GOAL_MS}) ` +
      `${longest <= TASK_GOAL_MS ? "OK" : "MISSED"}`,
  );
} finally {
  await program.stop();
  cleanup();
}
