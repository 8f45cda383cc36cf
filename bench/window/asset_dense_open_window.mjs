// The first open of a large asset's diff in the window: two property-dense 50 MB packages
// (16,600 exports of 100 small properties, one export in 97 edited). A commit is clicked in
// the history, then its asset among its files, as a user does; timed from the asset's click
// until its change rows are painted, and every frame from the commit's click until then is
// timed in the page: the longest is set against the goal of 100 ms. Each round opens a commit
// of its own, so no reply comes from the view's cache. BUSY_LOOPS_PER_CORE=2 runs the rounds
// with the machine loaded: that many busy loops per core.
import { execFileSync, spawn } from "node:child_process";
import { availableParallelism } from "node:os";
import { join, resolve } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openRepositoryInWindow, showCommitRow } from "../../e2e/support/mainWindow.mjs";
import { assetRepository } from "./asset_repository.mjs";
import { median, spread } from "./history_repository.mjs";

const ROUNDS = Number(process.env.ROUNDS || 5);
const BUSY_LOOPS_PER_CORE = Number(process.env.BUSY_LOOPS_PER_CORE || 0);
const FRAME_GOAL = 100;
const writer = resolve("build/bench/support/property_dense_pair_writer");

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };

const packages = join(home, "packages");
execFileSync(writer, [packages]);
const { repo, put } = assetRepository(home, env);
const file = "Content/DA_Dense.uasset";
put(join(packages, "old.uasset"), file, "Add the dense asset");
const commits = [];
for (let i = 0; i < ROUNDS; i++) commits.push(put(join(packages, i % 2 ? "old.uasset" : "new.uasset"), file, `Change the dense asset ${i}`));

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;
const page = (script, ...args) => session.execute(script, args);

await openRepositoryInWindow(session, repo, { tab: "commits" });

/**
 * Clicks the commit, then its asset once its file list shows; resolves with the milliseconds
 * from the asset's click to its change rows painted and the longest frame since the commit's click.
 */
async function open(hash) {
  await showCommitRow(session, hash);
  await page(
    `window.__frames = []; let last = performance.now();
     const step = () => { const now = performance.now(); window.__frames.push(now - last); last = now;
                          if (!window.__framesDone) requestAnimationFrame(step); };
     window.__framesDone = false; requestAnimationFrame(step);
     document.querySelector('[data-commit-list] [data-commit-hash="${hash}"]').click(); return true`,
  );
  await waitFor(session, `return !!document.querySelector('[data-commit-file-tree] [data-file-path="${file}"]')`);
  return session.executeAsync(
    `const [file, done] = arguments;
     const clicked = performance.now();
     let finished = false;
     const finish = (ms) => { if (finished) return; finished = true; observer.disconnect(); window.__framesDone = true;
                              done({ ms, longest: Math.max(...window.__frames), frames: window.__frames.length }); };
     const check = () => {
       if (!document.querySelector('[data-testid=uasset-changes] [data-change-row]')) return;
       observer.disconnect();
       requestAnimationFrame(() => setTimeout(() => finish(performance.now() - clicked)));
     };
     const observer = new MutationObserver(check);
     observer.observe(document.body, { childList: true, subtree: true });
     setTimeout(() => finish(-1), 600000);
     document.querySelector('[data-commit-file-tree] [data-file-path="' + file + '"]').click();`,
    [file],
  );
}

/** The busy loops of a loaded run: started once the program is up, ended with the rounds. */
const busy = [];
try {
  for (let i = 0; i < BUSY_LOOPS_PER_CORE * availableParallelism(); i++) busy.push(spawn(process.execPath, ["-e", "for (;;) {}"], { stdio: "ignore" }));
  const times = [];
  const longest = [];
  for (let i = 0; i < ROUNDS; i++) {
    const { ms, longest: frame } = await open(commits[i]);
    if (ms < 0) throw new Error("the change list was not painted");
    times.push(ms);
    longest.push(frame);
    if (i === 0) await program.screenshot("asset-dense-open");
  }
  console.log(
    `opening two property-dense 50 MB packages in the window, from the asset's click to its rows painted: ` +
      `median ${median(times).toFixed(0)} ms (${spread(times)}), first ${times[0].toFixed(0)} ms, over ${ROUNDS} rounds, ` +
      `${busy.length ? `${busy.length} busy loops (${BUSY_LOOPS_PER_CORE} per core)` : "no load added"}`,
  );
  console.log(
    `longest frame from the commit's click to the rows painted: median ${median(longest).toFixed(0)} ms (${spread(longest)}), ` +
      `first open ${longest[0].toFixed(0)} ms (goal at most ${FRAME_GOAL}) ${Math.max(...longest) <= FRAME_GOAL ? "OK" : "MISSED"}`,
  );
} finally {
  for (const loop of busy) loop.kill();
  await program.stop();
  cleanup();
}
