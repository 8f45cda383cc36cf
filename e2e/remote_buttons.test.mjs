// The toolbar's Fetch, Pull and Push against real git: with no remote they are
// disabled and say so; once the repository has one remote, not named "origin",
// they act on it, and a push that went through says which branch went where.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, waitFor } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";
import { gitAsTester, oneCommitRepo } from "./support/oneCommitRepo.mjs";

const toolbar = (label) => `document.querySelector('[data-testid=toolbar] [aria-label=${JSON.stringify(label)}]')`;

describe("the toolbar's remote buttons", () => {
  let repo;
  let bare;
  let program;
  before(async () => {
    repo = oneCommitRepo("quorvane-remote-buttons-");
    bare = mkdtempSync(join(tmpdir(), "quorvane-remote-bare-"));
    execFileSync("git", ["init", "-q", "--bare", bare]);
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
    await openRepositoryInWindow(program.session, repo, { tab: "local" });
  });
  after(async () => {
    await program?.stop();
    for (const dir of [repo, bare]) if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it("are disabled without a remote and say why; with only 'upstream' they push there and say so", async () => {
    const { session } = program;
    await waitFor(session, `return ${toolbar("Push")}?.disabled === true`);
    const titles = await session.execute(
      `return ["Fetch", "Pull", "Push"].map((label) => {
         const b = document.querySelector('[data-testid=toolbar] [aria-label="' + label + '"]');
         return [b.disabled, b.title];
       });`,
    );
    for (const [disabled, title] of titles) assert.deepEqual([disabled, title], [true, "This repository has no remote"]);
    await program.screenshot("toolbar-no-remote");

    gitAsTester(repo, "remote", "add", "upstream", bare);
    // Coming back to the window reads the remotes again.
    await session.execute(`window.dispatchEvent(new Event("focus")); return true`);
    await waitFor(session, `return ${toolbar("Push")}?.disabled === false`, { timeout: 30000 });
    assert.equal(await session.execute(`return ${toolbar("Push")}.title`), "Push to upstream");
    await session.execute(`${toolbar("Push")}.click(); return true`);
    await waitFor(session, `return document.querySelector('[data-testid=push-notice]')?.textContent === "Pushed main to upstream"`, { timeout: 60000 });
    assert.equal(execFileSync("git", ["rev-parse", "main"], { cwd: bare }).toString(), gitAsTester(repo, "rev-parse", "HEAD"));
    assert.equal(gitAsTester(repo, "rev-parse", "--abbrev-ref", "main@{u}").trim(), "upstream/main");
    await program.screenshot("toolbar-after-push");
  });
});
