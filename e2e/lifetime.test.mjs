import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { alive, binary, launch, PAGE_READY, temporaryHome, testLimit, waitFor, waitGone } from "./lib/program.mjs";
import { windowActions } from "./support/windowActions.mjs";

async function closeMainWindow(program) {
  try {
    await program.session.command("DELETE", "/window");
  } catch {
    // the session may end with its last window
  }
}

describe("the program's lifetime", () => {
  it("ends when its last window closes", async () => {
    const program = await launch();
    try {
      const pid = program.programPid();
      assert.ok(pid && alive(pid));
      await closeMainWindow(program);
      assert.equal(await waitGone(pid), true);
    } finally {
      await program.stop();
    }
  });

  it("keeps running while an asset window is open after the main window closed", async () => {
    const program = await launch();
    const pid = program.programPid();
    try {
      const created = await program.call("plugin:webview|create_webview_window", {
        options: { label: "blueprint-diff-lifetime", url: "index.html", title: "Asset diff" },
      });
      assert.equal(created.ok, true);
      // A second driven window keeps the driver's session alive: the driver itself ends
      // the program once its last driven window is gone.
      const { handle } = await program.session.command("POST", "/window/new", { type: "window" });
      await closeMainWindow(program);
      await program.session.command("POST", "/window", { handle });
      await waitFor(program.session, PAGE_READY);
      assert.equal(alive(pid), true);
      const titles = execFileSync("xwininfo", ["-root", "-tree"]).toString();
      assert.match(titles, /"Asset diff"/);
      assert.doesNotMatch(titles, /"Quorvane - AI Code Review"/);
    } finally {
      await program.stop();
    }
  });
});

/** Starts the program a second time on `home`, as a user would from a launcher; resolves with its exit. */
function startAgain(home, args = []) {
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
  };
  return new Promise((resolve, reject) => {
    const child = spawn(binary, args, { env, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (d) => (stderr += d));
    const limit = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`the second start did not end: ${stderr}`));
    }, testLimit(30000));
    child.on("exit", (code) => {
      clearTimeout(limit);
      resolve({ code, stderr });
    });
  });
}

function makeRepo(home, name) {
  const dir = join(home, "repos", name);
  mkdirSync(dir, { recursive: true });
  const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1" };
  execFileSync("git", ["init", "-q"], { cwd: dir, env });
  writeFileSync(join(dir, "a.txt"), "a\n");
  return dir;
}

describe("a second start on the same HOME", () => {
  it("hands its folder to the running program and ends, and nothing either added is lost", async () => {
    const { home, cleanup } = temporaryHome();
    const alpha = makeRepo(home, "alpha");
    const beta = makeRepo(home, "beta");
    const program = await launch({ home });
    const { page, typeInto, until } = windowActions(() => program);
    const reposFile = join(home, ".config", "com.quorvane.app", "quorvane-repos.json");
    const draftsFile = join(home, ".config", "com.quorvane.app", "quorvane-commit-drafts.json");
    const stored = (file) => (existsSync(file) ? JSON.parse(readFileSync(file, "utf8")).state : null);
    try {
      const pid = program.programPid();
      // Started with a folder: the running window opens it; the start itself ends at once.
      const first = await startAgain(home, [alpha]);
      assert.equal(first.code, 0, first.stderr);
      await waitFor(program.session, `return (document.querySelector('[data-testid=sidebar]')?.textContent ?? '').includes('alpha')`);
      // A draft typed in the running window.
      await until("return !!document.querySelector('[data-testid=commit-summary]')");
      await typeInto("[data-testid=commit-summary]", "Draft typed in the running window");

      const second = await startAgain(home, [beta]);
      assert.equal(second.code, 0, second.stderr);
      await waitFor(program.session, `return (document.querySelector('[data-testid=sidebar]')?.textContent ?? '').includes('beta')`);
      // Started without a folder: the window comes to the front, nothing else changes.
      assert.equal((await startAgain(home)).code, 0);

      assert.equal(alive(pid), true);
      const paths = () => (stored(reposFile)?.repositories ?? []).map((r) => r.path).sort();
      for (const until = Date.now() + testLimit(15000); Date.now() < until && paths().length < 2; ) await new Promise((r) => setTimeout(r, 100));
      assert.deepEqual(paths(), [alpha, beta].sort());
      assert.equal(stored(draftsFile)?.drafts?.[alpha]?.summary, "Draft typed in the running window");
      assert.equal(await page("return document.querySelectorAll('[data-testid=load-notice-unsaved]').length"), 0);
    } finally {
      await program.stop();
      cleanup();
    }
  });
});
