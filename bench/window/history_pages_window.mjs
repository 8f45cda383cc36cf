// The history of a 20,000-commit repository through the window, two ways:
// - every page through the bridge as the page asks for them (get_commits_for_graph,
//   pages of 100, in order, each asked once the one before has arrived), timed
//   in the page from the first call to the last reply;
// - scrolling the history list to the root row: the list is scrolled to its end
//   every frame until the root commit's row is shown, timed in the page.
// The baseline, in the same run: one `git log` of the whole history in graph
// order with the command's format, from the shell. Each round starts a fresh
// walk of the history (a branch is moved, so the program's kept walk no longer
// matches the repository); rounds alternate the sides. Both with and without a
// commit-graph file.
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openRepositoryInWindow } from "../../e2e/support/mainWindow.mjs";
import { gitIn, makeHistoryRepository, makeSmallRepository, median, spread } from "./history_repository.mjs";

const COMMITS = Number(process.env.COMMITS || 20000);
const ROUNDS = Number(process.env.ROUNDS || 5);
const PAGE = 100;
const PAGES_GOAL = 3;
const SCROLL_GOAL = 5;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = gitIn(env);

const repo = join(home, "repos", "history-20k");
makeHistoryRepository(git, repo, COMMITS);
const small = join(home, "repos", "small");
makeSmallRepository(git, small);
const total = Number(git(repo, ["rev-list", "--count", "--all"]).trim());
const root = git(repo, ["rev-list", "--max-parents=0", "main"]).trim();
const logArgs = ["log", "HEAD", "--branches", "--remotes", "--tags", "--format=%H%x00%P%x00%an%x00%ae%x00%aI%x00%s", "--topo-order", "--"];

function shellWholeLog() {
  const t0 = performance.now();
  const text = git(repo, logArgs);
  const ms = performance.now() - t0;
  if (text.split("\n").length < total) throw new Error("git log printed fewer commits than the history holds");
  return ms;
}

let round = 0;
/** A branch moved: the program's kept walk no longer matches, so the next page starts a new one. */
const freshWalk = () => git(repo, ["branch", "-f", `bench-round-${++round}`, "HEAD~1"]);

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;

const everyPage = () =>
  session.executeAsync(
    `const [path, size, done] = arguments;
     const start = performance.now();
     let skip = 0, pages = 0;
     const next = () => window.__QUORVANE_IPC__.invoke("get_commits_for_graph", { path, limit: size, skip }).then((reply) => {
       pages += 1;
       skip += reply[0].length;
       if (reply[0].length === size) next();
       else done({ ms: performance.now() - start, pages, commits: skip });
     }, (failure) => done({ failure: String(failure) }));
     next();`,
    [repo, PAGE],
  );

const drop = (path) =>
  session.execute(`window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path: arguments[0] } })); return true`, [path]);
const statusNames = (name) => waitFor(session, `return document.querySelector('[data-testid=status-repo]')?.textContent === ${JSON.stringify(name)}`, { timeout: 120000 });

/** The repository opened afresh (the small one shown between), then its list scrolled to its end every frame until the root row shows. */
async function scrollToRoot() {
  await drop(small);
  await statusNames("small");
  freshWalk();
  await drop(repo);
  await statusNames("history-20k");
  await waitFor(session, "return document.querySelectorAll('[data-commit-list] [data-commit-hash]').length > 10", { timeout: 120000 });
  return session.executeAsync(
    `const [root, done] = arguments;
     const start = performance.now();
     const step = () => {
       const list = document.querySelector('[data-commit-list]');
       const row = list && list.querySelector('[data-commit-hash="' + root + '"]');
       if (row) { done(performance.now() - start); return; }
       if (list) list.scrollTop = list.scrollHeight;
       requestAnimationFrame(step);
     };
     step();`,
    [root],
  );
}

async function series(label) {
  const pages = [];
  const scroll = [];
  const shell = [];
  for (let i = 0; i <= ROUNDS; i++) {
    const shellMs = shellWholeLog();
    freshWalk();
    const paged = await everyPage();
    if (paged.failure) throw new Error(paged.failure);
    if (paged.commits !== total) throw new Error(`the pages held ${paged.commits} commits, the history ${total}`);
    const scrolled = Number(await scrollToRoot());
    if (i === 0) continue; // warm-up
    shell.push(shellMs);
    pages.push(paged.ms);
    scroll.push(scrolled);
  }
  const pageRatio = median(pages) / median(shell);
  const scrollRatio = median(scroll) / median(shell);
  console.log(
    `every page of a ${total}-commit history through the bridge (${label}), ${Math.ceil(total / PAGE)} pages of ${PAGE}: ` +
      `${median(pages).toFixed(0)} ms (${spread(pages)}) over one git log of the whole history ${median(shell).toFixed(0)} ms (${spread(shell)}), ` +
      `ratio ${pageRatio.toFixed(2)} (goal at most ${PAGES_GOAL}) over ${ROUNDS} rounds ${pageRatio <= PAGES_GOAL ? "OK" : "MISSED"}`,
  );
  console.log(
    `scroll the window's history to the root row (${label}): ${median(scroll).toFixed(0)} ms (${spread(scroll)}), ` +
      `ratio ${scrollRatio.toFixed(2)} (goal at most ${SCROLL_GOAL}) over ${ROUNDS} rounds ${scrollRatio <= SCROLL_GOAL ? "OK" : "MISSED"}`,
  );
}

try {
  await openRepositoryInWindow(session, repo, { tab: "commits", timeout: 120000 });
  await series("no commit-graph file");
  git(repo, ["commit-graph", "write", "--reachable"]);
  await series("with its commit-graph file");
} finally {
  await program.stop();
  cleanup();
}
