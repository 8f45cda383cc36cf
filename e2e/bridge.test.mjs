import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { launch, quietPeriod, waitFor } from "./lib/program.mjs";
import { oneCommitRepo } from "./support/oneCommitRepo.mjs";

describe("the program's window and page bridge", () => {
  let program;
  before(async () => {
    program = await launch();
  });
  after(async () => {
    await program?.stop();
  });

  it("opens the main window with its title and size", async () => {
    assert.equal(await program.session.title(), "Quorvane - AI Code Review");
    const rect = await program.session.windowRect();
    assert.equal(rect.width, 1400);
    assert.equal(rect.height, 900);
    await waitFor(program.session, "return document.getElementById('root').childElementCount > 0");
    await program.screenshot("main-window");
  });

  it("answers a plug-in call and rejects what is refused or unknown", async () => {
    assert.deepEqual(await program.call("plugin:app|version"), { ok: true, value: "0.1.0" });
    assert.deepEqual(await program.call("plugin:dialog|confirm", { message: "?" }), {
      ok: false,
      value: "Command plugin:dialog|confirm not allowed by ACL",
    });
    assert.deepEqual(await program.call("plugin:shell|execute", {}), {
      ok: false,
      value: "Command plugin:shell|execute not allowed by ACL",
    });
    assert.deepEqual(await program.call("no_such_command"), {
      ok: false,
      value: "Command no_such_command not found",
    });
    assert.deepEqual(await program.call("GET_COMMITS"), { ok: false, value: "Command GET_COMMITS not found" });
  });

  it("runs a program command and replies its failures as messages", async () => {
    const repo = oneCommitRepo("quorvane-e2e-repo-");
    try {
      const info = await program.call("get_repo_info", { path: repo });
      assert.equal(info.ok, true, JSON.stringify(info));
      assert.equal(info.value.current_branch, "main");
      assert.equal(info.value.is_dirty, false);
      const notRepo = await program.call("get_repo_info", { path: tmpdir() + "/quorvane-no-such-folder" });
      assert.deepEqual(notRepo, { ok: false, value: "Not a valid git repository" });
      assert.deepEqual(await program.call("get_repo_info", {}), {
        ok: false,
        value: "command get_repo_info missing required key path",
      });
    } finally {
      rmSync(repo, { recursive: true, force: true });
    }
  });

  it("serves page documents with a fresh nonce in the policy header", async () => {
    const heads = await program.session.executeAsync(`
      const done = arguments[arguments.length - 1];
      Promise.all(["/", "/index.html", "/no/such/page", "/assets/missing.js"].map((p) => fetch(p).then(async (r) => ({
        policy: r.headers.get("Content-Security-Policy"), type: r.headers.get("Content-Type"), body: await r.text()
      })))).then(done, (e) => done(String(e)));`);
    assert.ok(Array.isArray(heads), String(heads));
    const nonces = heads.map((h) => /'nonce-(\d+)'/.exec(h.policy)?.[1]);
    for (const [i, head] of heads.entries()) {
      assert.equal(head.type, "text/html");
      assert.match(head.body, /<div id="root"><\/div>/, "every unknown path yields the page document");
      assert.match(head.policy, /^default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline' 'nonce-\d+'; img-src /);
      assert.match(head.policy, /frame-ancestors 'none'$/);
      assert.ok(head.body.includes(`nonce="${nonces[i]}"`), "the document's nonce is the one in its policy");
    }
    assert.equal(new Set(nonces).size, nonces.length, "nonces differ per request");
  });

  it("refuses a script from another origin", async () => {
    const outcome = await program.session.executeAsync(`
      const done = arguments[arguments.length - 1];
      document.addEventListener("securitypolicyviolation", (e) => done("refused " + e.violatedDirective), { once: true });
      const s = document.createElement("script");
      s.src = "https://scripts.example.invalid/x.js";
      s.onload = () => done("loaded");
      document.head.appendChild(s);
      setTimeout(() => done("no event"), 3000);`);
    assert.match(outcome, /^refused script-src/);
  });

  it("keeps the page on its own origin", async () => {
    await program.session.execute(`window.location.href = "https://example.invalid/"; return true;`);
    await quietPeriod(500);
    const where = await program.session.execute("return window.location.origin + '|' + !!window.__QUORVANE_IPC__");
    assert.equal(where, "quorvane://localhost|true");
  });
});
