// Staging one hunk from the window, in a file whose unstaged diff has 5,000
// hunks: from the click on "Stage hunk" until the panel shows the refreshed
// diff (4,999 hunks) and the file in the staged list, timed in the page. The
// baseline, in the same run: git diff of the file, git apply --cached of that
// one hunk, then git diff and git status of the file from the shell. Rounds
// alternate; the index is reset between them.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openThroughDialog, reloadWindow } from "../../e2e/support/mainWindowRepo.mjs";

const HUNKS = Number(process.env.HUNKS || 5000);
const LINES_PER_HUNK = 8; // one changed line and seven unchanged: the hunks never merge
const ROUNDS = Number(process.env.ROUNDS || 9);
const GOAL = 2;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, args, input) => execFileSync("git", args, { cwd, env, input, maxBuffer: 1 << 30, encoding: "utf8" });
const text = (changed) =>
  Array.from({ length: HUNKS * LINES_PER_HUNK }, (_, i) => `line ${i} of the benchmark file${changed && i % LINES_PER_HUNK === 3 ? " (edited)" : ""}\n`).join("");
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const spread = (v) => `${Math.min(...v).toFixed(0)}..${Math.max(...v).toFixed(0)} ms`;

writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Bench\n\temail = bench@example.com\n[init]\n\tdefaultBranch = main\n");
const repo = join(home, "repos", "big");
mkdirSync(repo, { recursive: true });
git(repo, ["init", "-q"]);
writeFileSync(join(repo, "big.txt"), text(false));
git(repo, ["add", "."]);
git(repo, ["commit", "-qm", "base"]);
writeFileSync(join(repo, "big.txt"), text(true));

/**
 * The shell's way: read the file's diff, cut the first hunk out, apply it to the
 * index, then read what the panel shows of it: the file's new diff and its status.
 */
function shellStage() {
  const diff = git(repo, ["diff", "--no-color", "--", "big.txt"]);
  const second = diff.indexOf("\n@@", diff.indexOf("\n@@") + 1) + 1;
  git(repo, ["apply", "--cached", "--whitespace=nowarn", "-"], diff.slice(0, second));
  git(repo, ["diff", "--no-color", "--", "big.txt"]);
  git(repo, ["status", "--porcelain", "-z", "-uall", "--", "big.txt"]);
}

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
let opened = false;

/**
 * The main window with the repository open (through the folder dialog the first
 * time, by reloading the window later) and the unstaged file's diff shown, ready for the click.
 */
async function ready() {
  git(repo, ["reset", "-q"]);
  if (opened) await reloadWindow(program.session, { timeout: 60000 });
  else await openThroughDialog(program.session, { timeout: 60000 });
  opened = true;
  await waitFor(program.session, "return !!document.querySelector('[data-group=Unstaged] [data-file=\"big.txt\"]')", { timeout: 60000 });
  await program.session.execute("document.querySelector('[data-group=Unstaged] [data-file=\"big.txt\"]').click(); return true;");
  await waitFor(
    program.session,
    `const p = document.querySelector('[data-testid=local-diff-pane] [data-hunk-position]');
     return !!p && p.textContent.trim() === '1 / ${HUNKS}' && !!document.querySelector('[data-testid=local-diff-pane] button[title="Stage this hunk"]');`,
    { timeout: 60000 },
  );
  // The window's own start-up reads (history, tags, LFS) end before the user clicks.
  await new Promise((r) => setTimeout(r, 1000));
}

/**
 * Clicks "Stage hunk" on the first hunk and resolves with the milliseconds until the refreshed
 * panel has been painted: the change is seen by a mutation observer as soon as it is in the page
 * (polling once per frame would add up to a frame of waiting), and the time is taken after the
 * next frame's paint.
 */
const windowStage = () =>
  program.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const refreshed = () => {
       const p = document.querySelector('[data-testid=local-diff-pane] [data-hunk-position]');
       return !!p && p.textContent.trim() === '1 / ${HUNKS - 1}' && !!document.querySelector('[data-group=Staged] [data-file="big.txt"]');
     };
     let finished = false;
     const finish = (ms) => { if (!finished) { finished = true; observer.disconnect(); clearTimeout(limit); done(ms); } };
     const observer = new MutationObserver(() => {
       if (finished || !refreshed()) return;
       requestAnimationFrame(() => setTimeout(() => finish(performance.now() - start), 0));
     });
     observer.observe(document.body, { subtree: true, childList: true, characterData: true });
     const limit = setTimeout(() => finish(-1), 60000);
     const start = performance.now();
     document.querySelector('[data-testid=local-diff-pane] [data-hunk-index] button[title="Stage this hunk"]').click();`,
  );

const ui = [];
const shell = [];
try {
  for (let i = 0; i <= ROUNDS; i++) {
    git(repo, ["reset", "-q"]);
    const t0 = performance.now();
    shellStage();
    const shellMs = performance.now() - t0;
    await ready();
    const uiMs = Number(await windowStage());
    if (uiMs < 0) throw new Error("the panel did not refresh after staging the hunk");
    const staged = git(repo, ["diff", "--cached", "--numstat"]).trim();
    if (staged !== "1\t1\tbig.txt") throw new Error(`unexpected index after staging: ${staged}`);
    if (i === 0) continue; // warm-up
    shell.push(shellMs);
    ui.push(uiMs);
  }
  const ratio = median(ui) / median(shell);
  console.log(
    `stage hunk from the window (1 of ${HUNKS} hunks, click to refreshed panel): ${median(ui).toFixed(0)} ms (${spread(ui)}) ` +
      `over git diff + git apply --cached + git diff + git status ${median(shell).toFixed(0)} ms (${spread(shell)}), ratio ${ratio.toFixed(2)} ` +
      `(goal at most ${GOAL}) over ${ROUNDS} rounds ${ratio <= GOAL ? "OK" : "MISSED"}`,
  );
} finally {
  await program.stop();
  cleanup();
}
