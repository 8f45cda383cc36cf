// A call the program never answers ends in the page as a failure the user can
// read, not as a spinner for ever: the program's test hook takes every call of
// one command and never answers it, as a call lost on its way would be.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { launch, waitFor } from "./lib/program.mjs";
import { oneCommitRepo } from "./support/oneCommitRepo.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

describe("a call the program does not answer", () => {
  let program;
  let repo;
  before(async () => {
    repo = oneCommitRepo("quorvane-unanswered-");
    program = await launch({
      env: {
        QUORVANE_E2E_DIALOG_ANSWER: repo,
        QUORVANE_TEST_UNANSWERED_COMMAND: "get_commit_files",
        QUORVANE_TEST_ANSWER_CHECK_MS: "300",
      },
    });
  });
  after(async () => {
    await program?.stop();
    rmSync(repo, { recursive: true, force: true });
  });

  it("fails at the bridge with the command's name, while other calls are answered", async () => {
    const [held, answered] = await Promise.all([
      program.call("get_commit_files", { path: repo, commit: "HEAD" }),
      program.call("get_repo_info", { path: repo }),
    ]);
    assert.deepEqual(held, { ok: false, value: "The program did not answer the call get_commit_files" });
    assert.equal(answered.ok, true, JSON.stringify(answered));
  });

  it("shows the failure in the history where the commit's files would be, and stops waiting", async () => {
    await openRepositoryInWindow(program.session, repo);
    await waitFor(
      program.session,
      `return [...document.querySelectorAll('[data-commits-panel] [role=alert]')].some((e) => e.textContent.includes('The program did not answer "get_commit_files". Try again.'))`,
    );
    assert.equal(await program.session.execute("return !!document.querySelector('[data-commits-panel] .animate-spin')"), false);
    await program.screenshot("unanswered-call");
  });
});
