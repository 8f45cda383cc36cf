// Replies still on their way when the page navigates: many slow calls are in
// flight, the page loads its address again, and the new document calls at once.
// Every call of the new document gets its own reply (none taken by a reply meant
// for the document before, none left waiting), repeated over several rounds.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, PAGE_READY, testLimit, waitFor } from "./lib/program.mjs";

const COMMITS = 40000;

describe("replies across a navigation", () => {
  let program;
  let repo;
  before(async () => {
    repo = mkdtempSync(join(tmpdir(), "quorvane-navigation-"));
    const env = { ...process.env, GIT_CONFIG_NOSYSTEM: "1" };
    execFileSync("git", ["init", "-q", "-b", "main"], { cwd: repo, env });
    const stream = [];
    for (let i = 1; i <= COMMITS; i++) {
      stream.push("commit refs/heads/main", `mark :${i}`, `author A <a@example.com> ${1600000000 + i} +0000`,
        `committer A <a@example.com> ${1600000000 + i} +0000`, "data 2", "c\n");
      if (i > 1) stream.push(`from :${i - 1}`);
      stream.push("");
    }
    execFileSync("git", ["fast-import", "--quiet"], { cwd: repo, env, input: stream.join("\n") + "\n" });
    program = await launch();
  });
  after(async () => {
    await program?.stop();
    rmSync(repo, { recursive: true, force: true });
  });

  it("gives every call of the new document its own reply", async () => {
    const { session } = program;
    const href = await session.execute("return location.href");
    for (let round = 0; round < 4; round++) {
      // Pages far down the history: each a git log of its own, answered after the page has gone.
      await session.execute(
        `const [path, count] = arguments;
         for (let i = 0; i < 40; i++) window.__QUORVANE_IPC__.invoke("get_commits_for_graph", { path, limit: 1, skip: count - 1 - i }).catch(() => {});
         return true`,
        [repo, COMMITS],
      );
      await session.navigate(href);
      await waitFor(session, PAGE_READY);
      const replies = await session.executeAsync(
        `const [path, done] = arguments;
         const calls = [];
         for (let i = 0; i < 40; i++)
           calls.push(window.__QUORVANE_IPC__.invoke("get_repo_info", { path }).then((v) => v, (e) => ({ failed: String(e) })));
         Promise.all(calls).then(done);`,
        [repo],
      );
      assert.equal(replies.length, 40);
      for (const reply of replies) assert.equal(reply?.current_branch, "main", `round ${round}: ${JSON.stringify(reply).slice(0, 200)}`);
    }
  }, { timeout: testLimit(600000) });
});
