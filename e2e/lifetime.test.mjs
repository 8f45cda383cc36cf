import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { createConnection } from "node:net";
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

/** The environment of a start on `home`, as a launcher gives it. */
function homeEnv(home, extra = {}) {
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    ...extra,
  };
  for (const [name, value] of Object.entries(env)) if (value === undefined) delete env[name];
  return env;
}

/** Starts the program a second time on `home`, as a user would from a launcher; resolves with its exit. */
function startAgain(home, args = [], extra = {}) {
  const env = homeEnv(home, extra);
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

const sidebarText = "return document.querySelector('[data-testid=sidebar]')?.textContent ?? ''";
const currentRepoIs = (name) => `return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === ${JSON.stringify(name)}`;

/** Whether someone holds the program's lock in `home`'s settings folder. */
function lockHeld(home) {
  const lock = join(home, ".config", "com.quorvane.app", "instance.lock");
  if (!existsSync(lock)) return false;
  try {
    execFileSync("flock", ["-n", lock, "true"], { stdio: "ignore" });
    return false;
  } catch {
    return true;
  }
}

describe("folders handed to the program", () => {
  it("opens the folder it was started with, in place of the last repository", async () => {
    const { home, cleanup } = temporaryHome();
    const alpha = makeRepo(home, "alpha");
    const beta = makeRepo(home, "beta");
    const settings = join(home, ".config", "com.quorvane.app");
    mkdirSync(settings, { recursive: true });
    const listed = [{ id: "beta-id", name: "beta", path: beta, lastOpened: 1, parentRepoId: null, submodulePath: null }];
    writeFileSync(join(settings, "quorvane-repos.json"), JSON.stringify({ state: { repositories: listed, lastOpenedRepoPath: beta }, version: 0 }));
    const program = await launch({ home, args: [alpha] });
    try {
      await waitFor(program.session, currentRepoIs("alpha"));
      assert.match(await program.session.execute(sidebarText), /beta/);
    } finally {
      await program.stop();
      cleanup();
    }
  });

  it("keeps a folder handed over while the program is still starting and opens it once the window listens", async () => {
    const { home, cleanup } = temporaryHome();
    const beta = makeRepo(home, "beta");
    const starting = launch({ home });
    let handed;
    try {
      for (const until = Date.now() + testLimit(60000); !lockHeld(home); await new Promise((r) => setTimeout(r, 20)))
        assert.ok(Date.now() < until, "the program never took its lock");
      handed = await startAgain(home, [beta]);
    } finally {
      const program = await starting;
      try {
        assert.equal(handed?.code, 0, handed?.stderr);
        await waitFor(program.session, currentRepoIs("beta"));
      } finally {
        await program.stop();
        cleanup();
      }
    }
  });

  it("reaches the running program through a linked HOME and without a runtime folder", async () => {
    const { home, cleanup } = temporaryHome();
    const beta = makeRepo(home, "beta");
    const linked = `${home}-linked`;
    symlinkSync(home, linked);
    const program = await launch({ home });
    try {
      const pid = program.programPid();
      const second = await startAgain(linked, [beta], { XDG_RUNTIME_DIR: undefined });
      assert.equal(second.code, 0, second.stderr);
      await waitFor(program.session, currentRepoIs("beta"));
      assert.equal(alive(pid), true);
    } finally {
      await program.stop();
      execFileSync("rm", ["-f", linked]);
      cleanup();
    }
  });

  it("answers the page and a later start while the hand-over socket is flooded with silent connections", async () => {
    const { home, cleanup } = temporaryHome();
    const alpha = makeRepo(home, "alpha");
    const beta = makeRepo(home, "beta");
    const program = await launch({ home });
    const socket = join(home, ".config", "com.quorvane.app", "instance.socket");
    // 25 connections that never send a byte; each one the program lets go of is
    // opened again at once, so the flood lasts as long as the checks below.
    let flooding = true;
    const open = new Set();
    const connect = () => {
      const connection = createConnection(socket);
      open.add(connection);
      connection.on("error", () => {});
      connection.on("close", () => {
        open.delete(connection);
        if (flooding) connect();
      });
    };
    try {
      for (let i = 0; i < 25; ++i) connect();
      for (const until = Date.now() + testLimit(30000); [...open].some((c) => c.connecting); await new Promise((r) => setTimeout(r, 20)))
        assert.ok(Date.now() < until, "the silent connections were never accepted");
      for (let i = 0; i < 5; ++i) {
        const answer = await program.call("get_working_dir_status", { path: alpha });
        assert.equal(answer.ok, true, JSON.stringify(answer));
      }
      const handed = await startAgain(home, [beta]);
      assert.equal(handed.code, 0, handed.stderr);
      await waitFor(program.session, currentRepoIs("beta"));
      assert.equal(open.size, 25);
    } finally {
      flooding = false;
      for (const connection of open) connection.destroy();
      await program.stop();
      cleanup();
    }
  });

  it("says in a window of its own that the running program does not answer, and ends", async () => {
    const { home, cleanup } = temporaryHome();
    const program = await launch({ home });
    const pid = program.programPid();
    let child;
    try {
      process.kill(pid, "SIGSTOP");
      child = spawn(binary, [], { env: homeEnv(home), stdio: ["ignore", "ignore", "pipe"] });
      let stderr = "";
      child.stderr.on("data", (d) => (stderr += d));
      const shown = () => /"Quorvane": \(/.test(execFileSync("xwininfo", ["-root", "-tree"]).toString());
      for (const until = Date.now() + testLimit(30000); !shown(); await new Promise((r) => setTimeout(r, 100)))
        assert.ok(Date.now() < until, `no message was shown: ${stderr}`);
      assert.match(stderr, /already running, but it does not answer/);
      assert.equal(child.exitCode, null, "the start waits for the user to read the message");
    } finally {
      child?.kill("SIGKILL");
      process.kill(pid, "SIGCONT");
      await program.stop();
      cleanup();
    }
  });
});
