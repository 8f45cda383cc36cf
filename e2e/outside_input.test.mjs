// Hostile input from the page side: messages the bridge cannot read, a copy of
// the page inside a frame of itself, window addresses that only look like the
// program's own, and a burst of calls that must leave no threads, memory or git
// children behind.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, rmSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";
import { alive, launch, waitUntil } from "./lib/program.mjs";
import { oneCommitRepo } from "./support/oneCommitRepo.mjs";

/** Threads and resident memory (KiB) of a process, from /proc. */
function usage(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, "m").exec(status)[1]);
  return { threads: field("Threads"), rssKiB: field("VmRSS") };
}

/** The git processes whose parent is `pid`. */
function gitChildren(pid) {
  try {
    return execFileSync("pgrep", ["-c", "-P", String(pid), "-x", "git"]).toString().trim() | 0;
  } catch {
    return 0;
  }
}

describe("input from outside the program", () => {
  let program;
  let repo;
  before(async () => {
    program = await launch();
    repo = oneCommitRepo("quorvane-e2e-outside-");
  });
  after(async () => {
    await program?.stop();
    rmSync(repo, { recursive: true, force: true });
  });

  it("answers messages it cannot read and goes on", async () => {
    const pid = program.programPid();
    const deep = await program.session.executeAsync(`
      const done = arguments[arguments.length - 1];
      let value = "x";
      for (let i = 0; i < 200; i++) value = [value];
      window.__QUORVANE_IPC__.invoke("get_repo_info", { path: value }).then(
        (v) => done({ ok: true, v }), (v) => done({ ok: false, v: String(v) }));`);
    assert.deepEqual(deep, { ok: false, v: "The call's arguments are nested more than 128 levels deep" });

    const deeper = await program.session.executeAsync(`
      const done = arguments[arguments.length - 1];
      let value = "x";
      for (let i = 0; i < 70000; i++) value = [value];
      window.__QUORVANE_IPC__.invoke("get_repo_info", { path: value }).then(
        (v) => done({ ok: true, v }), (v) => done({ ok: false, v: String(v) }));`);
    assert.equal(deeper.ok, false, JSON.stringify(deeper));

    const surrogate = await program.call("get_repo_info", { path: "\ud800" });
    assert.equal(surrogate.ok, false);
    assert.match(surrogate.value, /^The call could not be read: .*surrogate/);
    const lone = await program.call("get_repo_info\udc00", {});
    assert.equal(lone.ok, false);

    assert.ok(alive(pid));
    const info = await program.call("get_repo_info", { path: repo });
    assert.equal(info.ok, true, JSON.stringify(info));
  });

  it("never shows its page inside a frame of itself", async () => {
    const framed = await program.session.executeAsync(`
      const done = arguments[arguments.length - 1];
      const frame = document.createElement("iframe");
      frame.src = "/index.html";
      document.body.appendChild(frame);
      // The guard stops the framed copy, so it may never fire its load event: look after a while.
      setTimeout(() => {
        const doc = frame.contentDocument;
        done({ children: doc && doc.documentElement ? doc.documentElement.childElementCount : 0,
               root: !!(doc && doc.getElementById("root")),
               bridge: !!(frame.contentWindow && frame.contentWindow.__QUORVANE_IPC__) });
      }, 2000);`);
    assert.deepEqual(framed, { children: 0, root: false, bridge: false });
  });

  it("opens windows only at the program's own address, parsed", async () => {
    for (const url of ["quorvane://localhost@127.0.0.1:9/", "quorvane://localhost:9/", "quorvane://localhostx/",
                       "QUORVANE://evil/", "https://localhost/", "//127.0.0.1/x"]) {
      const reply = await program.call("plugin:webview|create_webview_window", {
        options: { label: "blueprint-diff-x", url },
      });
      assert.deepEqual(reply, { ok: false, value: "windows may only show the program's own pages" }, url);
    }
  });

  it("refuses plug-in arguments of the wrong type by name and goes on", async () => {
    const pid = program.programPid();
    const create = "plugin:webview|create_webview_window";
    const expected = (key, what, found) =>
      `invalid args \`${key}\` for command \`${create}\`: expected ${what}, found ${found}`;
    const cases = [
      [{ options: { label: 5 } }, expected("options.label", "a text", "number")],
      [{ options: [] }, expected("options", "an object", "array")],
      [{ options: "x" }, expected("options", "an object", "string")],
      [{ options: { label: "x", center: "yes" } }, expected("options.center", "true or false", "string")],
    ];
    for (const [args, message] of cases) {
      assert.deepEqual(await program.call(create, args), { ok: false, value: message }, JSON.stringify(args));
      assert.ok(alive(pid));
    }
    // A null title is an absent one: the window opens with the default title.
    const titled = await program.call(create, { options: { label: "null-title", url: "index.html", title: null } });
    assert.deepEqual(titled, { ok: true, value: null });
    assert.ok(alive(pid));
    const info = await program.call("get_repo_info", { path: repo });
    assert.equal(info.ok, true, JSON.stringify(info));
  });

  it("keeps the per-run token out of page scripts and obeys no frame but the top one", async () => {
    const outcome = await program.session.executeAsync(`
      const done = arguments[arguments.length - 1];
      const seen = [];
      const handler = window.webkit.messageHandlers.quorvane;
      const spy = (original) => function (...args) { seen.push(String(args[0]).slice(0, 80)); return original.apply(this, args); };
      // Every way a page script could wrap what carries a message.
      try { handler.postMessage = spy(handler.postMessage); } catch {}
      const proto = Object.getPrototypeOf(handler);
      try { proto.postMessage = spy(proto.postMessage); } catch {}
      const stringify = JSON.stringify;
      JSON.stringify = function (value, ...rest) { const text = stringify(value, ...rest); seen.push(String(text).slice(0, 80)); return text; };
      const bind = Function.prototype.bind;
      window.__QUORVANE_IPC__.invoke("plugin:app|version").then((version) => {
        JSON.stringify = stringify;
        // A frame of the page posts a call of its own, with the only token it could know.
        const frame = document.createElement("iframe");
        frame.srcdoc = "<script>window.webkit.messageHandlers.quorvane.postMessage('guess 1 ' + '{\\"cmd\\":\\"write_settings_file\\",\\"args\\":{\\"storeName\\":\\"framed\\",\\"content\\":\\"x\\"}}')<\\/script>";
        document.body.appendChild(frame);
        setTimeout(() => done({ version, seen, frozen: Object.isFrozen(handler) }), 500);
      }, (e) => done({ error: String(e) }));`);
    assert.equal(typeof outcome.version, "string", JSON.stringify(outcome));
    assert.deepEqual(outcome.seen.filter((text) => /^[A-Za-z0-9_-]{16,} \d+ /.test(text)), [], JSON.stringify(outcome.seen));
    assert.equal(outcome.frozen, true);
    const framed = await program.call("read_settings_file", { storeName: "framed" });
    assert.deepEqual(framed, { ok: true, value: null });
  });

  it("leaves no threads, memory or git children behind after a burst of calls", async () => {
    const pid = program.programPid();
    const start = usage(pid);
    let peak = { ...start };
    let gitPeak = 0;
    let sampling = true;
    const sampler = (async () => {
      while (sampling && alive(pid)) {
        const now = usage(pid);
        peak = { threads: Math.max(peak.threads, now.threads), rssKiB: Math.max(peak.rssKiB, now.rssKiB) };
        gitPeak = Math.max(gitPeak, gitChildren(pid));
        await sleep(20);
      }
    })();
    const outcome = await program.session.executeAsync(
      `const [repo, done] = arguments;
       const ipc = window.__QUORVANE_IPC__;
       const calls = [];
       for (let i = 0; i < 2000; i++) calls.push(ipc.invoke("get_commits", { path: repo, limit: 1 }));
       // A call the main thread answers, in the middle of the burst.
       const asked = performance.now();
       const mainThread = ipc.invoke("plugin:app|version").then(() => performance.now() - asked);
       const burst = Promise.all(calls).then((replies) => ({ replies, ms: performance.now() - asked }));
       Promise.all([burst, mainThread]).then(
         ([{ replies, ms: burstMs }, ms]) => done({ ok: replies.every((r) => r.length === 1), mainThreadMs: ms, burstMs }),
         (e) => done({ ok: false, error: String(e) }));`,
      [repo],
    );
    const afterBurst = usage(pid);
    // Idle workers end after 20 s, and the memory of the burst is trimmed by then: wait for
    // both (the checks below say what was left if they never came).
    let settled = usage(pid);
    const gone = () => (settled = usage(pid)).threads <= start.threads + 4 && settled.rssKiB <= start.rssKiB + 64 * 1024;
    await waitUntil("the burst's threads and memory to be given back", gone, { timeout: 60000 }).catch(() => {});
    sampling = false;
    await sampler;
    console.log(
      `burst of 2000 calls: threads ${start.threads} -> peak ${peak.threads} -> ${afterBurst.threads} -> ` +
        `${settled.threads} after idle; RSS ${start.rssKiB} -> peak ${peak.rssKiB} -> ${settled.rssKiB} KiB; ` +
        `git children at most ${gitPeak}; main-thread call answered in ${Math.round(outcome.mainThreadMs)} ms, ` +
        `the burst in ${Math.round(outcome.burstMs)} ms`,
    );
    assert.equal(outcome.ok, true, JSON.stringify(outcome));
    assert.ok(gitPeak <= 16, `git children ${gitPeak}`);
    // Calls queued behind git wait in the pool's queue, not on a thread each.
    assert.ok(peak.threads <= start.threads + 200, `threads peaked at ${peak.threads}`);
    assert.ok(settled.threads <= start.threads + 4, `threads ${start.threads} -> ${settled.threads}`);
    assert.ok(settled.rssKiB <= start.rssKiB + 64 * 1024, `RSS ${start.rssKiB} -> ${settled.rssKiB} KiB`);
    // The main thread does not wait for the burst's git work: its call comes back while
    // most of the burst is still running, however fast the machine is.
    assert.ok(outcome.mainThreadMs < outcome.burstMs / 2, `main thread answered after ${outcome.mainThreadMs} ms, the burst in ${outcome.burstMs} ms`);
  });
});
