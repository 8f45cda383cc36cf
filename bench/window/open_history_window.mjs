// Opening a 100,000-commit repository in the window until the first history
// rows are painted: from the folder reaching the page (the same event a folder
// dropped on the window sends) until the history shows the repository's newest
// commit, timed in the page. The baseline, in the same run: the bare git log of
// that first page (the same arguments and format) from the shell. Between
// rounds the window switches to a small repository, so every round opens the
// big one afresh; rounds alternate the two sides.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { passWelcome, selectTab } from "../../e2e/support/mainWindow.mjs";
import { gitIn, makeHistoryRepository, makeSmallRepository, median, spread } from "./history_repository.mjs";

const COMMITS = Number(process.env.COMMITS || 100000);
const ROUNDS = Number(process.env.ROUNDS || 9);
const FIRST_PAGE = 500; // the page's first history page
const GOAL = 1.5;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = gitIn(env);

const big = join(home, "repos", "big-history");
const small = join(home, "repos", "small");
const made = performance.now();
makeHistoryRepository(git, big, COMMITS);
makeSmallRepository(git, small);
console.log(`made the ${COMMITS}-commit repository in ${((performance.now() - made) / 1000).toFixed(1)} s`);
const bigHead = git(big, ["rev-parse", "HEAD"]).trim();
const smallHead = git(small, ["rev-parse", "HEAD"]).trim();
const firstPageArgs = ["log", "HEAD", "--branches", "--remotes", "--tags", "--format=%H%x00%P%x00%an%x00%ae%x00%aI%x00%s",
  "--topo-order", "-n", String(FIRST_PAGE), "--skip", "0", "--"];

/** The shell's way: the first page of the history from git log. */
function shellFirstPage() {
  const t0 = performance.now();
  const text = git(big, firstPageArgs);
  const ms = performance.now() - t0;
  if (!text.startsWith(bigHead)) throw new Error("git log did not start at HEAD");
  return ms;
}

const program = await launch({ home });
const { session } = program;

const drop = (path) =>
  session.execute(`window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path: arguments[0] } })); return true`, [path]);

/** Whether the program has a git process running. */
function gitRunning() {
  try {
    execFileSync("pgrep", ["-P", String(program.programPid()), "-x", "git"]);
    return true;
  } catch {
    return false; // pgrep found none
  }
}

/**
 * Shows the small repository's history, so the next round opens the big one
 * afresh, and waits until the rest of its refresh is done: no git process of
 * the program for a quarter of a second, as in a window the user left idle.
 */
async function showSmall() {
  await drop(small);
  await waitFor(session, `return !!document.querySelector('[data-commit-hash="${smallHead}"]') && !document.querySelector('[data-commit-hash="${bigHead}"]')`, { timeout: 60000 });
  for (let quiet = 0; quiet < 5; ) {
    quiet = gitRunning() ? 0 : quiet + 1;
    await new Promise((r) => setTimeout(r, 50));
  }
}

/**
 * Hands the big repository to the page and resolves with the milliseconds until
 * its first rows are painted: the row's insertion is seen at once, and the time
 * is taken after the next frame has been drawn.
 */
const windowOpen = () =>
  session.executeAsync(
    `const [path, head, done] = arguments;
     const selector = '[data-commit-hash="' + head + '"]';
     let finished = false;
     const painted = () => {
       if (finished) return;
       finished = true;
       observer.disconnect();
       requestAnimationFrame(() => setTimeout(() => done(performance.now() - start)));
     };
     const observer = new MutationObserver(() => document.querySelector(selector) && painted());
     observer.observe(document.body, { childList: true, subtree: true });
     setTimeout(() => { if (!finished) { finished = true; observer.disconnect(); done(-1); } }, 60000);
     const start = performance.now();
     window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path } }));`,
    [big, bigHead],
  );

/** Times `ROUNDS` openings against as many shell runs (one warm-up of each first) and prints the ratio. */
async function series(label) {
  const ui = [];
  const shell = [];
  for (let i = 0; i <= ROUNDS; i++) {
    const shellMs = shellFirstPage();
    await showSmall();
    const uiMs = Number(await windowOpen());
    if (uiMs < 0) throw new Error("the history did not show the repository's newest commit");
    const rows = await session.execute("return document.querySelectorAll('[data-commit-hash]').length");
    if (rows < 10) throw new Error(`only ${rows} history rows painted`);
    if (i === 0) continue; // warm-up
    shell.push(shellMs);
    ui.push(uiMs);
  }
  const ratio = median(ui) / median(shell);
  console.log(
    `open a ${COMMITS}-commit repository (${label}) in the window until the first history rows are painted: ${median(ui).toFixed(0)} ms (${spread(ui)}) ` +
      `over git log of the first ${FIRST_PAGE} commits ${median(shell).toFixed(0)} ms (${spread(shell)}), ratio ${ratio.toFixed(2)} ` +
      `(goal at most ${GOAL}) over ${ROUNDS} rounds ${ratio <= GOAL ? "OK" : "MISSED"}`,
  );
}

try {
  await passWelcome(session);
  await drop(small);
  await waitFor(session, "return document.querySelector('[data-testid=status-repo]')?.textContent === 'small'", { timeout: 60000 });
  await selectTab(session, "commits");
  await series("no commit-graph file");
  // With the commit-graph file git gc writes, git walks the history much faster: the goal must hold there too.
  git(big, ["commit-graph", "write", "--reachable"]);
  await series("with its commit-graph file");
} finally {
  await program.stop();
  cleanup();
}
