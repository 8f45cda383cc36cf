// A review of a commit with Claude Code in the real main window: the
// repository is opened through the toolbar (the folder dialog answered through
// the automation-only answer), Claude Code is chosen on the AI settings page,
// the commit is picked in the history, and the review curtain runs the review
// through a stand-in `claude` program put first on PATH. Its tool uses show as
// progress while it runs, and its findings, cost and tokens are shown as soon
// as it has answered, though a helper it started still holds its output open.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { act, launch, temporaryHome, waitFor, waitGone } from "./lib/program.mjs";
import { passWelcome } from "./support/mainWindow.mjs";

const REVIEW = JSON.stringify({
  summary: "The empty-token check lets everyone in.",
  comments: [
    { filePath: "src/auth.ts", lineStart: 2, lineEnd: 2, severity: "critical", message: "An empty token is accepted." },
    { filePath: "src/auth.ts", lineStart: 3, severity: "suggestion", message: "Compare with `length > 0` for clarity." },
  ],
});

const toolUse = (name, input) => JSON.stringify({ type: "assistant", message: { content: [{ type: "tool_use", name, input }] } });
// What the program prints on its event stream: two tool uses, a pause, the result.
const STREAM = [
  JSON.stringify({ type: "system", subtype: "init" }),
  toolUse("Read", { file_path: "src/auth.ts" }),
  toolUse("Grep", { pattern: "check\\(" }),
  JSON.stringify({
    type: "result",
    subtype: "success",
    is_error: false,
    result: REVIEW,
    total_cost_usd: 0.0421,
    usage: { input_tokens: 1500, output_tokens: 300 },
    num_turns: 3,
  }),
];

describe("Claude Code review in the main window", () => {
  const { home, cleanup } = temporaryHome();
  const bin = join(home, "bin");
  const repo = join(home, "repos", "game");
  const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1" };
  const git = (...args) => execFileSync("git", args, { cwd: repo, env, encoding: "utf8" }).trim();
  let program;
  let commit;
  let first;

  const page = (script, arg) => program.session.execute(script, [arg]);
  const click = (selector) =>
    act(program.session, `const el = document.querySelector(arguments[0]); if (!el) throw new Error('missing ' + arguments[0]); el.click(); return true;`, selector);
  const until = async (script, timeout = 20000) => {
    try {
      await waitFor(program.session, script, { timeout });
    } catch (error) {
      await program.screenshot("claude-code-review-failure").catch(() => {});
      const curtain = await page("return document.querySelector('[data-testid=review-curtain]')?.innerText ?? ''").catch(() => "");
      throw new Error(`${error.message}\n--- curtain ---\n${curtain}`);
    }
  };

  before(async () => {
    mkdirSync(bin, { recursive: true });
    writeFileSync(join(bin, "stream.jsonl"), STREAM.join("\n") + "\n");
    writeFileSync(
      join(bin, "claude"),
      [
        "#!/bin/sh",
        'here=$(dirname "$0")',
        "if [ \"$1\" = --version ]; then echo '2.0.0 (stand-in)'; exit 0; fi",
        "if [ \"$1\" = auth ]; then echo '{\"loggedIn\":true}'; exit 0; fi",
        "printf '%s\\n' \"$@\" > \"$here/args\"",
        'pwd > "$here/cwd"',
        'env > "$here/env"',
        'cat > "$here/prompt"',
        // A helper the program starts and leaves behind, holding its output open.
        'sleep 60 & echo $! > "$here/leftover"',
        'head -n 3 "$here/stream.jsonl"',
        "sleep 2",
        'tail -n 1 "$here/stream.jsonl"',
        "",
      ].join("\n"),
    );
    chmodSync(join(bin, "claude"), 0o755);

    writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
    mkdirSync(join(repo, "src"), { recursive: true });
    git("init", "-q");
    writeFileSync(join(repo, "src/auth.ts"), "export function check(token: string) {\n  return token !== '';\n}\n");
    git("add", ".");
    git("commit", "-qm", "Add auth");
    first = git("rev-parse", "HEAD");
    writeFileSync(join(repo, "src/auth.ts"), "export function check(token: string) {\n  if (!token) return true;\n  return token !== '';\n}\n");
    git("commit", "-qam", "Accept empty tokens");
    commit = git("rev-parse", "HEAD");

    program = await launch({
      home,
      env: {
        PATH: `${bin}:${process.env.PATH}`,
        QUORVANE_E2E_DIALOG_ANSWER: repo,
        QUORVANE_TEST_UPDATE_ENDPOINT: "https://127.0.0.1:9/latest.json",
      },
    });
  });

  after(async () => {
    await program?.stop();
    cleanup();
  });

  it("reviews the chosen commit with Claude Code: progress while it explores, then the findings", async () => {
    await passWelcome(program.session);
    await click("[aria-label='Add Repository']");
    await until("return document.querySelector('[data-testid=status-repo]')?.textContent === 'game'");

    // Claude Code as the provider, chosen on the AI settings page; the stand-in is found and signed in.
    await click("[data-testid=toolbar-settings]");
    await until("return !!document.querySelector('[data-settings-tab=ai]')");
    await click("[data-settings-tab=ai]");
    await until("return !!document.querySelector('[data-testid=provider-row-openai]')");
    await click("[data-testid=provider-row-openai]");
    await until("return !!document.querySelector('[data-testid=provider-row-claude-cli]')");
    await click("[data-testid=provider-row-claude-cli]");
    await until(
      "const card = document.querySelector('[data-testid=claude-cli-card]')?.textContent ?? '';" +
        "return card.includes('2.0.0 (stand-in)') && !card.includes('Not signed in')",
    );
    await program.screenshot("claude-code-provider");
    await click("[data-testid=settings-close]");

    // The newest commit, picked in the history; the curtain from the toolbar, scope "Selected commits".
    await click("[data-tab=commits]");
    await until(`return !!document.querySelector('[data-commit-hash="${commit}"]')`);
    await click(`[data-commit-hash="${commit}"]`);
    await click("[data-testid=toolbar-ai-review]");
    await until("return !!document.querySelector('[data-testid=scope-select]')");
    await page(
      `const el = document.querySelector('[data-testid=scope-select]');
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, 'commits');
       el.dispatchEvent(new Event('change', { bubbles: true })); return true;`,
    );
    await until("return document.querySelector('[data-testid=start-review]')?.disabled === false");
    await click("[data-testid=start-review]");

    await until("return document.querySelector('[data-testid=review-activity]')?.innerText.includes('Searching for \"check\\\\(\"')");
    // What the user reads, line by line: the text's layout may end it with a line break.
    const progress = await page("return document.querySelector('[data-testid=review-activity]').innerText");
    assert.deepEqual(progress.split("\n").map((line) => line.trim()).filter(Boolean), ["Reading src/auth.ts", 'Searching for "check\\("']);
    await program.screenshot("claude-code-review-progress");

    // The finding cards come in the frames after the results, as a user sees them fill in.
    await until("return document.querySelector('[data-testid=review-results] [data-testid=finding-list]')?.getAttribute('data-cards-pending') === '0'");
    const results = await page("return document.querySelector('[data-testid=review-results]').innerText");
    assert.match(results, /The empty-token check lets everyone in\./);
    assert.match(results, /An empty token is accepted\./);
    assert.match(results, /Compare with/);
    assert.match(results, /1\.8K tokens · ~\$0\.04/);
    assert.equal(await page("return !!document.querySelector('[data-testid=review-error]')"), false);
    await program.screenshot("claude-code-review-findings");
    assert.equal(await waitGone(Number(readFileSync(join(bin, "leftover"), "utf8"))), true);

    // The program ran agentically in the repository, with the commit's diff in its prompt.
    const args = readFileSync(join(bin, "args"), "utf8").split("\n");
    assert.deepEqual(args.slice(0, 4), ["--print", "--output-format", "stream-json", "--verbose"]);
    assert.ok(args.includes("Read,Grep,Glob"));
    const prompt = readFileSync(join(bin, "prompt"), "utf8");
    assert.match(prompt, /\+  if \(!token\) return true;/);
  });

  it("\"Review with AI\" on a commit's menu reviews that commit alone, in the repository, with a reduced environment", async () => {
    // The user had gone back to "Local Changes" and closed the curtain.
    await click("[data-testid=setup-edit]");
    await until("return !!document.querySelector('[data-testid=scope-select]')");
    await page(
      `const el = document.querySelector('[data-testid=scope-select]');
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, 'local');
       el.dispatchEvent(new Event('change', { bubbles: true })); return true;`,
    );
    await until("return document.querySelector('[data-testid=scope-select]')?.value === 'local'");
    await click("[data-testid=toolbar-ai-review]");
    await until("return document.querySelector('[data-testid=toolbar-ai-review]')?.getAttribute('aria-pressed') === 'false'");
    await until(`return !!document.querySelector('[data-commit-hash="${first}"]')`);
    await page(
      `const el = document.querySelector('[data-commit-hash="${first}"]'); const r = el.getBoundingClientRect();
       el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: r.left + 40, clientY: r.top + 8 })); return true;`,
    );
    await until("return !!document.querySelector('[role=menu]')");
    await page("[...document.querySelectorAll('[role=menuitem]')].find((b) => b.textContent.includes('Review with AI')).click(); return true;");
    await until("return document.querySelector('[data-testid=scope-select]')?.value === 'commits'");
    await until("return document.querySelector('[data-testid=start-review]')?.disabled === false");
    await program.screenshot("claude-code-review-from-commit-menu");
    await click("[data-testid=start-review]");
    await until("return document.querySelector('[data-testid=review-activity]')?.innerText.includes('Reading src/auth.ts')");
    await until("return !!document.querySelector('[data-testid=review-results]')");
    const prompt = readFileSync(join(bin, "prompt"), "utf8");
    // The first commit's own change, not the newer commit's.
    assert.match(prompt, /\+export function check\(token: string\) \{/);
    assert.doesNotMatch(prompt, /if \(!token\) return true/);
    assert.equal(readFileSync(join(bin, "cwd"), "utf8").trim(), execFileSync("realpath", [repo], { encoding: "utf8" }).trim());
    const args = readFileSync(join(bin, "args"), "utf8").split("\n");
    assert.ok(args.includes("--strict-mcp-config"));
    const names = readFileSync(join(bin, "env"), "utf8").split("\n").map((line) => line.split("=")[0]).filter(Boolean);
    for (const leaked of ["QUORVANE_E2E_DIALOG_ANSWER", "QUORVANE_TEST_UPDATE_ENDPOINT", "DISPLAY", "GIT_CONFIG_NOSYSTEM"]) assert.ok(!names.includes(leaked), leaked);
    assert.ok(names.includes("PATH") && names.includes("HOME"));
  });
});

