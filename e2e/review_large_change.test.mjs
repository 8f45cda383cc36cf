// The secret gate of a review of a 10 MB change: the diff reaches the page in
// parts and is scanned off the main thread; the gate lists the planted
// credentials, masked, and nothing is sent before the user chooses.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, waitFor } from "./lib/program.mjs";
import { openThroughDialog } from "./support/mainWindowRepo.mjs";
import { largeSourceChange, PLANTED_TOKEN } from "./support/largeSourceChange.mjs";
import { settingsHome } from "./support/settingsHome.mjs";

// Reading, scanning and listing a change this large takes minutes on a busy machine (the helpers stretch it further).
const LONG = 600000;

let program;
let cleanup = () => {};
const page = (script, args = []) => program.session.execute(script, args);
const until = (script) => waitFor(program.session, script, { timeout: LONG });

before(async () => {
  const home = settingsHome({
    // A key that is never used: the review stops at the gate, and a cancel sends nothing.
    activeProvider: "claude-api",
    aiProviders: [{ provider: "claude", apiKey: "never-sent", isConfigured: true }],
    agenticReviewEnabled: false,
  });
  cleanup = home.cleanup;
  const env = { ...process.env, HOME: home.home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
  writeFileSync(join(home.home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  const repo = join(home.home, "repos", "large");
  largeSourceChange(repo, env, 10);
  program = await launch({ home: home.home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
  await openThroughDialog(program.session, { timeout: LONG });
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("The secret gate of a 10 MB change", () => {
  it("lists the planted credentials masked, with the rest of the change's findings, before anything is sent", async () => {
    await until("return !!document.querySelector('[data-testid=secret-findings-panel]')");
    await page("document.querySelector('[data-testid=toolbar-ai-review]').click()");
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    await page("document.querySelector('[data-testid=start-review]').click()");
    await until("return !!document.querySelector('[data-testid=secret-gate] [data-testid=gate-finding]') || !!document.querySelector('[data-testid=review-error]')");
    assert.equal(await page("return document.querySelector('[data-testid=review-error]')?.textContent ?? null"), null);
    // The gate draws its rows a slice per frame: wait for the whole list it lays out at first.
    await until(
      "const gate = document.querySelector('[data-testid=secret-gate]'); const count = Number(/^\\d+/.exec(gate.textContent)?.[0] ?? 0);" +
        " return gate.querySelectorAll('[data-testid=gate-finding]').length === Math.min(count, 200)",
    );
    // The change copies this project's sources, whose tests hold many sample credentials, and the
    // planted file comes last in the diff: show more, as a user would, until its rows are drawn.
    await until(
      "const gate = document.querySelector('[data-testid=secret-gate]');" +
        " if (/deploy\\.env:2 /.test(gate.textContent)) return true;" +
        " gate.querySelector('[data-testid=gate-show-more]')?.click(); return false;",
    );
    const gate = await page("return document.querySelector('[data-testid=secret-gate]').textContent");
    assert.match(gate, /^\d+ potential secret\(s\) detected in this diff/);
    assert.match(gate, /deploy\.env:1 · GitHub Personal Access Token · ghp_\.\.\.p4/);
    assert.match(gate, /deploy\.env:2 · AWS Secret Access Key/);
    assert.ok(!gate.includes(PLANTED_TOKEN), "the token itself is not shown");
    await program.screenshot("review-secret-gate-10mb");
    await page("document.querySelector('[data-testid=gate-cancel]').click()");
    await until("return !document.querySelector('[data-testid=secret-gate]')");
  });
});
