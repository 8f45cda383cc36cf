// The history of a 20,000-commit repository through the window, two ways:
// - every page through the bridge as the page asks for them (get_commits_for_graph,
//   pages of 100, in order, each asked once the one before has arrived), timed
//   in the page from the first call to the last reply;
// - scrolling the history list to the root row as a user dragging the scroll
//   bar to its end does: the list is scrolled to its end every frame until the
//   root commit's row is shown, timed in the page;
// - the same as a user holding End does: the list scrolled to its end at the
//   keyboard's repeat rate (every 33 ms) until the root row is shown, timed in
//   the page, with the longest frame meanwhile (the longest time between two
//   painted frames, so every page task counts).
// Each on four histories of the same commits: with its two branches; with
// 1,200 merged feature branches kept; with 7,000 pull-request heads beside
// those as a clone of a hosted repository keeps them (refs/pull/<n>/head,
// packed, outside the branches the history shows); and with 7,000 pull-request
// branches fetched as remote branches (loose references, as a fetch leaves
// them), which the history shows and labels. And on a history where git's own
// walk is fast: 20,000 commits with a three-commit feature branch merged every
// 50 and every branch kept, its commit-graph file written; there the program's
// cost per page, not git's walk, is what the ratio shows.
// The baseline, in the same run: one `git log` of the whole history in graph
// order with the command's format, from the shell. Each round starts a fresh
// walk of the history (a branch is moved, so the program's kept walk no longer
// matches the repository); rounds alternate the sides. Both with and without a
// commit-graph file.
import { rmSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openRepositoryInWindow } from "../../e2e/support/mainWindow.mjs";
import { scrollListToRoot } from "./history_scroll.mjs";
import { dropRepository } from "./drop_repository.mjs";
import { WHOLE_LOG_ARGS, addReferences, gitIn, historyShape, makeFeatureBranchHistory, makeHistoryRepository, makeSmallRepository, median, spread } from "./history_repository.mjs";

const COMMITS = Number(process.env.COMMITS || 20000);
const ROUNDS = Number(process.env.ROUNDS || 5);
const PAGE = 100;
const PAGES_GOAL = 3;
const SCROLL_GOAL = 5;
const FRAME_GOAL = 100;
const KEY_REPEAT_MS = 33;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = gitIn(env);

let repo = join(home, "repos", "history-20k");
makeHistoryRepository(git, repo, COMMITS);
const small = join(home, "repos", "small");
makeSmallRepository(git, small);
let { total, root } = historyShape(git, repo);

function shellWholeLog() {
  const t0 = performance.now();
  const text = git(repo, WHOLE_LOG_ARGS);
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


/**
 * The repository opened afresh (the small one shown between), then its list
 * scrolled to its end every frame (`everyMs` 0) or every `everyMs` until the
 * root row shows; resolves with that time and the longest frame meanwhile.
 */
async function scrollToRoot(everyMs) {
  await dropRepository(session, small);
  freshWalk();
  await dropRepository(session, repo);
  await waitFor(session, "return document.querySelectorAll('[data-commit-list] [data-commit-hash]').length > 10", { timeout: 120000 });
  return scrollListToRoot(session, root, everyMs);
}

async function series(label) {
  const pages = [];
  const dragged = [];
  const held = [];
  const heldFrames = [];
  const draggedFrames = [];
  const shell = [];
  for (let i = 0; i <= ROUNDS; i++) {
    const shellMs = shellWholeLog();
    freshWalk();
    const paged = await everyPage();
    if (paged.failure) throw new Error(paged.failure);
    if (paged.commits !== total) throw new Error(`the pages held ${paged.commits} commits, the history ${total}`);
    const drag = await scrollToRoot(0);
    const hold = await scrollToRoot(KEY_REPEAT_MS);
    if (i === 0) continue; // warm-up
    shell.push(shellMs);
    pages.push(paged.ms);
    dragged.push(drag.ms);
    draggedFrames.push(drag.longest);
    held.push(hold.ms);
    heldFrames.push(hold.longest);
  }
  const gitMs = median(shell);
  const ratio = (v) => median(v) / gitMs;
  const verdict = (ok) => (ok ? "OK" : "MISSED");
  console.log(
    `every page of a ${total}-commit history through the bridge (${label}), ${Math.ceil(total / PAGE)} pages of ${PAGE}: ` +
      `${median(pages).toFixed(0)} ms (${spread(pages)}) over one git log of the whole history ${gitMs.toFixed(0)} ms (${spread(shell)}), ` +
      `ratio ${ratio(pages).toFixed(2)} (goal at most ${PAGES_GOAL}) over ${ROUNDS} rounds ${verdict(ratio(pages) <= PAGES_GOAL)}`,
  );
  for (const [how, times, frames] of [["dragging to the end every frame", dragged, draggedFrames], [`holding End (every ${KEY_REPEAT_MS} ms)`, held, heldFrames]]) {
    console.log(
      `scroll the window's history to the root row (${label}) ${how}: ${median(times).toFixed(0)} ms (${spread(times)}), ` +
        `ratio ${ratio(times).toFixed(2)} (goal at most ${SCROLL_GOAL}); longest frame ${median(frames).toFixed(0)} ms (${spread(frames)}) ` +
        `(goal at most ${FRAME_GOAL} in every round) over ${ROUNDS} rounds ${verdict(ratio(times) <= SCROLL_GOAL && Math.max(...frames) <= FRAME_GOAL)}`,
    );
  }
}

/** The history's series without and with its commit-graph file. */
async function bothSeries(label) {
  git(repo, ["commit-graph", "write", "--reachable"]);
  await series(`${label}, with its commit-graph file`);
  rmSync(join(repo, ".git", "objects", "info", "commit-graph"), { force: true });
  rmSync(join(repo, ".git", "objects", "info", "commit-graphs"), { recursive: true, force: true });
  await series(`${label}, no commit-graph file`);
}

const only = process.env.HISTORIES ? process.env.HISTORIES.split(",") : ["features", "plain", "branches", "pulls", "refs"];
try {
  await openRepositoryInWindow(session, repo, { tab: "commits", timeout: 120000 });
  if (only.includes("features")) {
    const kept = repo;
    repo = join(home, "repos", "features-20k");
    makeFeatureBranchHistory(git, repo, COMMITS, { every: 50, length: 3 });
    git(repo, ["commit-graph", "write", "--reachable"]);
    ({ total, root } = historyShape(git, repo));
    const branches = git(repo, ["for-each-ref", "refs/heads"]).trim().split("\n").length;
    await dropRepository(session, repo);
    await series(`a three-commit feature branch merged every 50, ${branches} branches kept, with its commit-graph file`);
    repo = kept;
    ({ total, root } = historyShape(git, repo));
    await dropRepository(session, repo);
  }
  if (only.includes("plain")) await bothSeries("two branches");
  addReferences(git, repo, 1200, "refs/heads/feature/merged-");
  total = Number(git(repo, ["rev-list", "--count", "--all"]).trim());
  if (only.includes("branches")) await bothSeries("1,200 merged feature branches");
  addReferences(git, repo, 7000, "refs/pull/", "/head");
  git(repo, ["pack-refs", "--all"]);
  if (only.includes("pulls")) await bothSeries("1,200 branches and 7,000 packed refs/pull/<n>/head");
  addReferences(git, repo, 7000, "refs/remotes/origin/pull/");
  total = Number(git(repo, ["rev-list", "--count", "--all"]).trim());
  if (only.includes("refs")) await bothSeries("1,200 branches and 7,000 pull-request references");
} finally {
  await program.stop();
  cleanup();
}
