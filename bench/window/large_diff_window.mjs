// Opening the diff of a 200,000-line file in the window, twice: the commit that
// changed every line (400,000 diff lines) and the commit that added the file
// (200,000 lines). Timed in the page from the click on the commit's row until
// the diff's first rows are painted and until the whole diff is in, and, what
// the user feels, the longest frame over both (the longest time between two
// painted frames, so every page task counts, whatever made it). The baseline, in the same run: the same
// diff from git in the shell. Each round opens the repository afresh (another
// one shown between), so no diff is served from the page's cache.
import { join } from "node:path";
import { mkdirSync, writeFileSync } from "node:fs";
import { launch, screenshotDir, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openRepositoryInWindow } from "../../e2e/support/mainWindow.mjs";
import { gitIn, makeSmallRepository, median, spread } from "./history_repository.mjs";

const LINES = Number(process.env.LINES || 200000);
const ROUNDS = Number(process.env.ROUNDS || 5);
const FRAME_GOAL = 100;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = gitIn(env);
const identity = ["-c", "user.name=Bench", "-c", "user.email=bench@example.com"];

const repo = join(home, "repos", "large-diff");
mkdirSync(repo, { recursive: true });
git(repo, ["init", "-q", "-b", "main"]);
git(repo, [...identity, "commit", "-q", "--allow-empty", "-m", "start"]);
const text = (word) => Array.from({ length: LINES }, (_, i) => `${word} line ${i + 1} of the large file, with some words after it`).join("\n") + "\n";
writeFileSync(join(repo, "large.txt"), text("first"));
git(repo, ["add", "."]);
git(repo, [...identity, "commit", "-q", "-m", "Add the large file"]);
const added = git(repo, ["rev-parse", "HEAD"]).trim();
writeFileSync(join(repo, "large.txt"), text("second"));
git(repo, [...identity, "commit", "-q", "-am", "Change every line of the large file"]);
const changed = git(repo, ["rev-parse", "HEAD"]).trim();
// The newest commit is small: its diff is the one the window selects on opening.
writeFileSync(join(repo, "note.txt"), "a note\n");
git(repo, ["add", "."]);
git(repo, [...identity, "commit", "-q", "-m", "Add a note"]);
const small = join(home, "repos", "small");
makeSmallRepository(git, small);

function shellDiff(commit) {
  const t0 = performance.now();
  const out = git(repo, ["diff", "--no-color", "--no-ext-diff", `${commit}^`, commit, "--", "large.txt"]);
  const ms = performance.now() - t0;
  if (out.length < LINES * 10) throw new Error("git printed less than the diff");
  return ms;
}

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;

const drop = (path) =>
  session.execute(`window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path: arguments[0] } })); return true`, [path]);
const statusNames = (name) => waitFor(session, `return document.querySelector('[data-testid=status-repo]')?.textContent === ${JSON.stringify(name)}`, { timeout: 120000 });

/** The big repository opened afresh, so neither large diff is cached, with the newest commit's small diff shown. */
async function reopen() {
  await drop(small);
  await statusNames("small");
  await drop(repo);
  await statusNames("large-diff");
  await waitFor(session, `return !!document.querySelector('[data-commit-hash="${changed}"]')`, { timeout: 120000 });
  await waitFor(session, "return [...document.querySelectorAll('[data-diff-row=line]')].some((r) => r.textContent.includes('a note'))", { timeout: 120000 });
}

/**
 * Clicks the commit's row; resolves with the time until its diff's first line is
 * painted, the time until the whole diff is in (the scroll height holds all its
 * lines) and the longest frame over both.
 */
const openDiff = (commit, firstLine, lines) =>
  session.executeAsync(
    `const [hash, firstLine, lines, done] = arguments;
     let last = performance.now();
     let longest = 0;
     let shown = -1;
     const start = performance.now();
     const frame = () => {
       const now = performance.now();
       longest = Math.max(longest, now - last);
       last = now;
       if (shown < 0 && [...document.querySelectorAll('[data-diff-row=line]')].some((r) => r.textContent.includes(firstLine))) shown = now - start;
       const scroller = document.querySelector('[data-diff-scroller]');
       if (shown >= 0 && scroller && scroller.scrollHeight >= lines * 20) {
         done({ shown, whole: now - start, longest });
         return;
       }
       if (now - start > 600000) { done({ shown: -1, longest }); return; }
       requestAnimationFrame(frame);
     };
     requestAnimationFrame(frame);
     document.querySelector('[data-commit-hash="' + hash + '"]').click();`,
    [commit, firstLine, lines],
  );

async function series() {
  const results = { changed: { shown: [], whole: [], longest: [], shell: [] }, added: { shown: [], whole: [], longest: [], shell: [] } };
  for (let i = 0; i <= ROUNDS; i++) {
    for (const [name, commit, lines] of [["changed", changed, 2 * LINES], ["added", added, LINES]]) {
      const shellMs = shellDiff(commit);
      await reopen();
      const r = await openDiff(commit, "first line 1 of", lines);
      if (r.shown < 0) throw new Error(`the diff of ${name} never showed`);
      if (i === 0) continue; // warm-up
      results[name].shell.push(shellMs);
      results[name].shown.push(r.shown);
      results[name].whole.push(r.whole);
      results[name].longest.push(r.longest);
    }
  }
  for (const [name, label] of [["changed", `every line of a ${LINES}-line file changed (${2 * LINES} diff lines)`], ["added", `a ${LINES}-line file added`]]) {
    const r = results[name];
    const worst = Math.max(...r.longest);
    console.log(
      `open the diff of ${label}: first lines shown after ${median(r.shown).toFixed(0)} ms (${spread(r.shown)}), whole diff in after ${median(r.whole).toFixed(0)} ms (${spread(r.whole)}), ` +
        `git diff ${median(r.shell).toFixed(0)} ms (${spread(r.shell)}), ratio ${(median(r.whole) / median(r.shell)).toFixed(2)}; longest frame ${median(r.longest).toFixed(0)} ms (${spread(r.longest)}) ` +
        `(goal at most ${FRAME_GOAL} ms in every round) over ${ROUNDS} rounds ${worst <= FRAME_GOAL ? "OK" : "MISSED"}`,
    );
  }
}

try {
  await openRepositoryInWindow(session, repo, { tab: "commits", timeout: 120000 });
  await series();
  // The 400,000-line diff as the user sees it, scrolled to where its added lines begin.
  await reopen();
  await openDiff(changed, "first line 1 of", 2 * LINES);
  await session.execute(`const s = document.querySelector('[data-diff-scroller]'); s.scrollTop = s.scrollHeight / 2 - 200; return true`);
  await new Promise((r) => setTimeout(r, 1000));
  mkdirSync(screenshotDir, { recursive: true });
  writeFileSync(join(screenshotDir, "large-diff-400000-lines.png"), await session.screenshot());
  // The added file as the user sees it, scrolled far into it.
  await reopen();
  await openDiff(added, "first line 1 of", LINES);
  await session.execute(`const s = document.querySelector('[data-diff-scroller]'); s.scrollTop = s.scrollHeight * 0.75; return true`);
  await new Promise((r) => setTimeout(r, 1000));
  writeFileSync(join(screenshotDir, "large-diff-added-file.png"), await session.screenshot());
} finally {
  await program.stop();
  cleanup();
}
