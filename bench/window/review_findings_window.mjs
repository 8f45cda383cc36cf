// A review whose answer holds 1,000 findings, from the window: from the click
// on "Start Review" until the list holds every finding and has drawn the cards in view, timed in the page, with
// the longest task the page ran meanwhile (the answer is read, stored and drawn
// in slices; none may hold the window). The provider is a local fake of the
// Anthropic API that answers at once, so the time is the program's own. The
// baseline, in the same run: the same review answered with 100 findings; the
// ratio says whether the work grows no faster than the findings do. Every gap
// between two turns of the page is weighed by how long the page's thread ran
// in it (Linux's own count), so a gap the thread spent waiting for a CPU on a
// loaded machine does not pass for the page's work; both are printed. Clear
// Review with the 1,000 findings shown is timed too, with its longest task.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, waitFor } from "../../e2e/lib/program.mjs";
import { openThroughDialog } from "../../e2e/support/mainWindowRepo.mjs";
import { settingsHome } from "../../e2e/support/settingsHome.mjs";
import { median, spread } from "./history_repository.mjs";
import { watchUntilPainted } from "./pageWatch.mjs";
import { pageThreadClock } from "./webProcess.mjs";

const FINDINGS = Number(process.env.FINDINGS || 1000);
const BASELINE_FINDINGS = 100;
const ROUNDS = Number(process.env.ROUNDS || 5);
const TASK_GOAL_MS = 100;
const WAIT_MS = Number(process.env.WAIT_MS || 170000);
const FILES = 20;

/** A finding as a model writes one: Markdown with code in its message, a suggested fix in a fenced block, and its reasoning. */
const finding = (i) => ({
  filePath: `src/module${i % FILES}.ts`,
  lineStart: 1 + (i % 40),
  lineEnd: 2 + (i % 40),
  severity: ["critical", "warning", "info", "suggestion"][i % 4],
  message: `Finding ${i}: \`value${i}\` is read before the **check** on line ${1 + (i % 40)}, so an empty value passes.`,
  suggestion: `\`\`\`ts\nif (!value${i}) return false;\nconst total = items.reduce((sum, item) => sum + item.count, ${i});\n\`\`\``,
  reasoning: `Callers treat a true result as checked; with value${i} empty the branch below runs unguarded.`,
});
const answerWith = (count) => JSON.stringify({ summary: `${count} findings.`, comments: Array.from({ length: count }, (_, i) => finding(i)) });

let answer = "";
const server = createServer((req, res) => {
  req.resume();
  req.on("end", () => {
    res.writeHead(200, { "content-type": "application/json" });
    res.end(JSON.stringify({ content: [{ type: "text", text: answer }], stop_reason: "end_turn", usage: { input_tokens: 1200, output_tokens: 400 } }));
  });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));

const { home, cleanup } = settingsHome({
  activeProvider: "claude-api",
  aiProviders: [{ provider: "claude", apiKey: "bench-only-key", isConfigured: true }],
  agenticReviewEnabled: false,
});
const config = join(home, ".config", "com.quorvane.app");
writeFileSync(join(config, "quorvane-provider-hosts.json"), JSON.stringify({ claude: `http://127.0.0.1:${server.address().port}` }));
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Bench\n\temail = bench@example.com\n[init]\n\tdefaultBranch = main\n");
const repo = join(home, "repos", "findings");
mkdirSync(join(repo, "src"), { recursive: true });
const git = (...args) => execFileSync("git", args, { cwd: repo, env, encoding: "utf8" });
git("init", "-q");
const source = (i, changed) => Array.from({ length: 60 }, (_, line) => `export const value${i}_${line} = ${changed && line % 3 === 0 ? line * 2 : line};`).join("\n") + "\n";
for (let i = 0; i < FILES; i++) writeFileSync(join(repo, "src", `module${i}.ts`), source(i, false));
git("add", ".");
git("commit", "-qm", "base");
for (let i = 0; i < FILES; i++) writeFileSync(join(repo, "src", `module${i}.ts`), source(i, true));

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
const { session } = program;
const pageThread = pageThreadClock(program.programPid());

/** One review answered with `count` findings: [ms until the list holds every finding and the cards in view are drawn, the longest gap, the page's longest own work and its wait for a CPU]. */
async function review(count) {
  answer = answerWith(count);
  // After a review the curtain folds its setup away: open it again, as a user would.
  await session.execute("document.querySelector('[data-testid=setup-edit]')?.click()");
  await waitFor(session, "const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled", { timeout: WAIT_MS });
  pageThread.clear();
  const [ms, longestGap, wallStart, gaps] = await watchUntilPainted(session, {
    act: "document.querySelector('[data-testid=start-review]').click();",
    // The list draws only the cards in view: it is done when it holds every finding and has drawn the cards in view.
    done: `document.querySelector('[data-testid=finding-list]')?.dataset.findings === '${count}' && document.querySelector('[data-testid=finding-list]')?.dataset.cardsPending === '0' && !!document.querySelector('[data-testid=finding-card]')`,
    tailMs: 200,
    limitMs: WAIT_MS,
  });
  if (ms < 0) {
    await program.screenshot("review-findings-not-drawn");
    const curtain = await session.execute("return document.querySelector('[data-testid=review-curtain]')?.innerText ?? 'no curtain'");
    throw new Error(`the ${count} finding cards were not drawn; the curtain shows:\n${curtain}`);
  }
  const work = pageThread.longestWork(wallStart, gaps);
  return { ms, longestGap, work };
}

/** Clear Review with the cards shown: [ms until no card is left, the page's longest own work meanwhile]. */
async function clearReview() {
  pageThread.clear();
  const [ms, , wallStart, gaps] = await watchUntilPainted(session, {
    act: "document.querySelector('[data-testid=review-clear]').click();",
    done: "!document.querySelector('[data-testid=finding-card]')",
    tailMs: 100,
    limitMs: WAIT_MS,
  });
  if (ms < 0) throw new Error("Clear Review left finding cards on the page");
  return { ms, work: pageThread.longestWork(wallStart, gaps) };
}

const figures = { [FINDINGS]: [], [BASELINE_FINDINGS]: [] };
const clears = [];
const clearTasks = [];
const tasks = [];
const waits = [];
const gapsLongest = [];
try {
  await openThroughDialog(session, { timeout: WAIT_MS });
  await session.execute("document.querySelector('[data-testid=toolbar-ai-review]').click()");
  for (let i = 0; i <= ROUNDS; i++) {
    for (const count of [FINDINGS, BASELINE_FINDINGS]) {
      const { ms, longestGap, work } = await review(count);
      console.log(
        `round ${i}, ${count} findings: ${ms.toFixed(0)} ms; longest gap ${longestGap.toFixed(0)} ms; the page's longest own work ${work.ran.toFixed(0)} ms, ` +
          `in the gap at ${work.at.toFixed(0)}+${work.length.toFixed(0)} ms, where it also waited ${work.waited.toFixed(0)} ms for a CPU`,
      );
      if (i === ROUNDS && count === FINDINGS) await program.screenshot("review-findings-1000");
      const cleared = count === FINDINGS ? await clearReview() : null;
      if (i === 0) continue; // warm-up
      if (cleared) {
        clears.push(cleared.ms);
        clearTasks.push(cleared.work.ran);
      }
      figures[count].push(ms);
      tasks.push(work.ran);
      waits.push(work.waited);
      gapsLongest.push(longestGap);
    }
  }
  const ratio = median(figures[FINDINGS]) / median(figures[BASELINE_FINDINGS]);
  const linear = FINDINGS / BASELINE_FINDINGS;
  const longest = Math.max(...tasks);
  const longestClear = Math.max(...clearTasks);
  const verdict = (ok) => (ok ? "OK" : "MISSED");
  console.log(
    `a review answered with ${FINDINGS} findings, click on Start Review to the list filled and its cards in view drawn, ${ROUNDS} rounds: ` +
      `${median(figures[FINDINGS]).toFixed(0)} ms (${spread(figures[FINDINGS])}) over ${BASELINE_FINDINGS} findings ` +
      `${median(figures[BASELINE_FINDINGS]).toFixed(0)} ms (${spread(figures[BASELINE_FINDINGS])}), ratio ${ratio.toFixed(2)} ` +
      `(goal at most ${linear}, the ratio of the findings) ${verdict(ratio <= linear)}\n` +
      `  longest page task (the page's thread running) ${longest.toFixed(0)} ms, per review median ${median(tasks).toFixed(0)} ms (${spread(tasks)}) ` +
      `(goal at most ${TASK_GOAL_MS}) ${verdict(longest <= TASK_GOAL_MS)}\n` +
      `  longest gap between two turns of the page ${median(gapsLongest).toFixed(0)} ms (${spread(gapsLongest)}); ` +
      `in the gap of each review's longest task the thread waited for a CPU ${median(waits).toFixed(0)} ms (${spread(waits)})\n` +
      `  Clear Review with ${FINDINGS} findings shown: ${median(clears).toFixed(0)} ms (${spread(clears)}) until no card is left; ` +
      `longest page task ${longestClear.toFixed(0)} ms, median ${median(clearTasks).toFixed(0)} ms (${spread(clearTasks)}) (goal at most ${TASK_GOAL_MS}) ${verdict(longestClear <= TASK_GOAL_MS)}`,
  );
} finally {
  pageThread.stop();
  await program.stop();
  server.close();
  cleanup();
}
