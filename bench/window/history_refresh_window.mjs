// How long the window's history takes to show a change, with 500 commits loaded
// (the first page, as after opening) and with 40,000 loaded (as after a search
// or a long scroll), in the same run:
// - a commit made outside the program (a terminal), shown once the window gains
//   the focus again: from the focus event until the new commit's row is painted;
// - a branch created in the sidebar's form: from the click on Create until the
//   form has closed (the operation and its refresh are done) and its label is
//   painted on its commit.
// Each timed in the page, with the history list at its top, as a user who
// scrolled back up sees it. The ratio of the medians with 40,000 loaded over
// those with 500 is the figure: a refresh must not cost more for what was loaded.
// The rounds come in blocks: 500 loaded (the repository opened afresh), then
// 40,000 (the list scrolled until that many are loaded), twice.
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openRepositoryInWindow } from "../../e2e/support/mainWindow.mjs";
import { gitIn, makeHistoryRepository, makeSmallRepository, median, spread } from "./history_repository.mjs";

const COMMITS = Number(process.env.COMMITS || 45000);
const MANY = Number(process.env.LOADED || 40000);
const ROUNDS = Number(process.env.ROUNDS || 4); // per block; two blocks of each
const GOAL = 1.5;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = gitIn(env);
const identity = ["-c", "user.name=Bench", "-c", "user.email=bench@example.com"];

const repo = join(home, "repos", "history-refresh");
makeHistoryRepository(git, repo, COMMITS);
git(repo, ["commit-graph", "write", "--reachable"]);
const small = join(home, "repos", "small");
makeSmallRepository(git, small);

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;

const drop = (path) =>
  session.execute(`window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path: arguments[0] } })); return true`, [path]);
const statusNames = (name) => waitFor(session, `return document.querySelector('[data-testid=status-repo]')?.textContent === ${JSON.stringify(name)}`, { timeout: 120000 });
const head = () => git(repo, ["rev-parse", "HEAD"]).trim();

/** The rows the history list holds (loaded), from its scroll height. */
const loadedRows = () =>
  session.execute(`const list = document.querySelector('[data-commit-list]'); const row = list?.querySelector('[data-commit-hash]');
    return row ? Math.round(list.scrollHeight / row.offsetHeight) : 0;`);

/** The repository opened afresh: its first page loaded. */
async function openAfresh() {
  await drop(small);
  await statusNames("small");
  await drop(repo);
  await statusNames("history-refresh");
  await waitFor(session, `return !!document.querySelector('[data-commit-hash="${head()}"]')`, { timeout: 120000 });
}

/** The list scrolled to its end until `count` rows are loaded, then back to its top. */
async function loadRows(count) {
  await session.executeAsync(
    `const [count, done] = arguments;
     const step = () => {
       const list = document.querySelector('[data-commit-list]');
       const row = list.querySelector('[data-commit-hash]');
       if (row && list.scrollHeight / row.offsetHeight >= count) { list.scrollTop = 0; return requestAnimationFrame(() => done(true)); }
       list.scrollTop = list.scrollHeight;
       requestAnimationFrame(step);
     };
     step();`,
    [count],
  );
  await waitFor(session, `return !!document.querySelector('[data-commit-hash="${head()}"]')`);
}

/** A commit made outside, then the window focused: ms until its row is painted. */
async function outsideCommit() {
  git(repo, [...identity, "commit", "-q", "--allow-empty", "-m", `outside ${Date.now()}`]);
  const hash = head();
  return session.executeAsync(
    `const [hash, done] = arguments;
     const start = performance.now();
     const look = () => {
       if (document.querySelector('[data-commit-hash="' + hash + '"]')) return requestAnimationFrame(() => setTimeout(() => done(performance.now() - start)));
       requestAnimationFrame(look);
     };
     window.dispatchEvent(new Event("focus"));
     look();`,
    [hash],
  );
}

let branches = 0;
/** A branch created in the sidebar's form: ms from Create until the form closed and the label is painted. */
async function createBranch() {
  const name = `bench-${++branches}`;
  await waitFor(session, `const b = [...document.querySelectorAll('button[title]')].find((b) => b.title === 'Create new branch');
    if (!b) return false; b.click(); return true;`);
  await waitFor(session, "return !!document.querySelector('[data-testid=new-branch-name]')");
  await session.execute(
    `const el = document.querySelector('[data-testid=new-branch-name]');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, arguments[0]);
     el.dispatchEvent(new Event('input', { bubbles: true })); return true;`,
    [name],
  );
  await waitFor(session, "const f = document.querySelector('[data-testid=new-branch-form]'); return !!f && !f.querySelector('.btn-primary').disabled");
  const ms = await session.executeAsync(
    `const [name, done] = arguments;
     const start = performance.now();
     const look = () => {
       const closed = !document.querySelector('[data-testid=new-branch-form]');
       const labelled = [...document.querySelectorAll('[data-commit-list] [data-commit-hash]')].some((r) => r.textContent.includes(name));
       if (closed && labelled) return requestAnimationFrame(() => setTimeout(() => done(performance.now() - start)));
       requestAnimationFrame(look);
     };
     document.querySelector('[data-testid=new-branch-form] .btn-primary').click();
     look();`,
    [name],
  );
  // Back on the branch the history was made on, outside, so every round starts alike.
  git(repo, ["checkout", "-q", "main"]);
  await session.execute(`window.dispatchEvent(new Event("focus")); return true`);
  await waitFor(session, "return document.querySelector('[data-testid=sidebar-current-branch]')?.textContent === 'main'");
  return ms;
}

const results = { few: { commit: [], branch: [], loaded: [] }, many: { commit: [], branch: [], loaded: [] } };
async function block(which) {
  await openAfresh();
  if (which === "many") await loadRows(MANY);
  for (let i = 0; i <= ROUNDS; i++) {
    const commit = await outsideCommit();
    const branch = await createBranch();
    const loaded = await loadedRows();
    if (i === 0) continue; // warm-up
    results[which].commit.push(commit);
    results[which].branch.push(branch);
    results[which].loaded.push(loaded);
  }
}

try {
  await openRepositoryInWindow(session, repo, { tab: "commits", timeout: 120000 });
  for (let b = 0; b < 2; b++) {
    await block("few");
    await block("many");
  }
  for (const [what, key] of [["a commit made outside, shown on focus", "commit"], ["a branch created in the sidebar", "branch"]]) {
    const few = results.few[key];
    const many = results.many[key];
    const ratio = median(many) / median(few);
    console.log(
      `refresh of a ${COMMITS}-commit history after ${what}: with ${Math.min(...results.many.loaded)}+ commits loaded ${median(many).toFixed(0)} ms (${spread(many)}) ` +
        `over with ${Math.min(...results.few.loaded)}+ loaded ${median(few).toFixed(0)} ms (${spread(few)}), ratio ${ratio.toFixed(2)} ` +
        `(goal at most ${GOAL}) over ${few.length} rounds each ${ratio <= GOAL ? "OK" : "MISSED"}`,
    );
  }
} finally {
  await program.stop();
  cleanup();
}
