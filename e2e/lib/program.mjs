// Starts the real program under WebKitWebDriver with a temporary HOME and gives
// tests a session plus `call`, which invokes a command exactly as the page does.
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { execFileSync } from "node:child_process";
import { newSession, startDriver } from "./webdriver.mjs";
import { testLimit } from "../../tools/test_slowness.mjs";

export { testLimit };

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const binary = process.env.QUORVANE_BINARY || join(root, "build/quorvane");
export const screenshotDir = join(root, "build/e2e-screenshots");
/** A script that is true once the page is loaded and its bridge is there. */
export const PAGE_READY = "return !!window.__QUORVANE_IPC__ && document.readyState === 'complete'";

/** A temporary HOME that survives restarts within one test; removed by cleanup(). */
export function temporaryHome() {
  const home = mkdtempSync(join(tmpdir(), "quorvane-e2e-"));
  return { home, cleanup: () => rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }) };
}

/**
 * Launches the program (with the automation switch) and waits for its page's bridge.
 * Returns { session, call, screenshot, stop }.
 */
export async function launch({ home, env = {}, args = [] } = {}) {
  const own = home ? null : temporaryHome();
  const homeDir = home || own.home;
  const driver = await startDriver({
    ...process.env,
    HOME: homeDir,
    XDG_CONFIG_HOME: join(homeDir, ".config"),
    XDG_DATA_HOME: join(homeDir, ".local/share"),
    XDG_CACHE_HOME: join(homeDir, ".cache"),
    // No desktop handlers: links the page opens outside go nowhere during tests.
    XDG_DATA_DIRS: join(homeDir, ".local/share"),
    GSETTINGS_SCHEMA_DIR: "/usr/share/glib-2.0/schemas",
    // The web processes would otherwise keep writing a shader cache into HOME.
    MESA_SHADER_CACHE_DISABLE: "true",
    ...env,
  });
  let session;
  try {
    session = await newSession(driver.base, binary, ["--automation", ...args]);
    await waitFor(session, PAGE_READY);
  } catch (error) {
    driver.process.kill();
    own?.cleanup();
    throw new Error(`${error.message}\n${driver.log()}`);
  }
  const call = (cmd, args = {}) =>
    session.executeAsync(
      `const [cmd, args, done] = arguments;
       window.__QUORVANE_IPC__.invoke(cmd, args).then(
         (value) => done({ ok: true, value }),
         (value) => done({ ok: false, value }));`,
      [cmd, args],
    );
  const screenshot = async (name) => {
    await painted(session).catch(() => {}); // a failure's picture is still taken
    mkdirSync(screenshotDir, { recursive: true });
    const file = join(screenshotDir, `${name}.png`);
    writeFileSync(file, await session.screenshot());
    return file;
  };
  // The program's own process: WebKitWebDriver's child.
  const programPid = () => childrenOf(driver.process.pid)[0];
  const stop = async () => {
    const pid = programPid();
    // The web processes WebKit spawned write caches into HOME until they end.
    const tree = (pid ? [pid, ...descendants(pid)] : []).map(processOf);
    await session.delete();
    driver.process.kill();
    await new Promise((r) => (driver.process.exitCode !== null ? r() : driver.process.once("exit", r)));
    // A program that outlived its driver (windows the driver did not open) ends here.
    for (const each of tree) {
      try {
        // Only the same process: its id may belong to another one by now.
        if (alive(each)) process.kill(each.pid, "SIGKILL");
      } catch {
        // already gone
      }
    }
    for (const each of tree) await waitGone(each);
    own?.cleanup();
  };
  // What the driver and the program wrote on standard error (the call trace, QUORVANE_TRACE_CALLS=1, among it).
  return { session, call, screenshot, stop, home: homeDir, programPid, log: driver.log };
}

/** The processes whose parent is `pid`. */
function childrenOf(pid) {
  try {
    return execFileSync("pgrep", ["-P", String(pid)]).toString().trim().split("\n").filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

/** Every process below `pid`, children first. */
function descendants(pid) {
  return childrenOf(pid).flatMap((child) => [child, ...descendants(child)]);
}

/**
 * Process `pid` as it runs now, told apart from a later process that is given the same id
 * (ids come round again within minutes on a machine that starts many gits).
 */
export function processOf(pid) {
  return { pid, started: startTime(pid) };
}

/** The clock tick the process started at, or null when there is no such process. */
function startTime(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    // The fields after the program's name, which may hold spaces: state is the first, start time the 20th.
    return stat.slice(stat.lastIndexOf(")") + 2).split(" ")[19];
  } catch {
    return null;
  }
}

/** Whether the process (a pid, or what `processOf` gave) still runs: an ended one waiting to be reaped does not. */
export function alive(which) {
  const { pid, started } = typeof which === "number" ? { pid: which, started: undefined } : which;
  try {
    process.kill(pid, 0);
  } catch {
    return false;
  }
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return fields[0] !== "Z" && (started === undefined || fields[19] === started);
  } catch {
    return false;
  }
}

/** Waits up to `ms` (stretched by QUORVANE_TEST_SLOWNESS) for the process (a pid, or what `processOf` gave) to end; true once it has. */
export async function waitGone(which, ms = 10000) {
  for (const until = Date.now() + testLimit(ms); Date.now() < until; await sleep(50)) if (!alive(which)) return true;
  return !alive(which);
}

/**
 * Polls a script in the page until it returns a truthy value. `timeout` is the
 * limit on an ordinary machine; QUORVANE_TEST_SLOWNESS stretches it.
 */
export async function waitFor(session, script, { timeout = 60000 } = {}) {
  const until = Date.now() + testLimit(timeout);
  for (;;) {
    try {
      const value = await session.execute(script);
      if (value) return value;
    } catch (error) {
      if (Date.now() > until) throw error;
    }
    if (Date.now() > until) throw new Error(`timed out waiting for: ${script}${await pageExcerpt(session)}`);
    await sleep(100);
  }
}

/** What the page shows, cut short, for a failure message: the state a wait gave up in. */
async function pageExcerpt(session) {
  try {
    const text = await session.execute("return document.body ? document.body.innerText.replace(/\\s+/g, ' ').slice(0, 600) : ''");
    return text ? `\n  the page showed: ${text}` : "";
  } catch {
    return "";
  }
}

/**
 * Runs an action in the page once what it acts on is there: the script throws
 * (or returns a falsy value) while its element is missing, and is tried again
 * until it succeeds or the limit passes. Inside it, `arguments[0]` is `arg`.
 */
export function act(session, script, arg, { timeout = 60000 } = {}) {
  return waitFor(session, `return (function(){ ${script} }).apply(null, [${JSON.stringify(arg ?? null)}])`, { timeout });
}

/**
 * Waits out a period in which something must NOT happen (a refused navigation, a second
 * window, a late write). A slow machine gets the same chance to show the fault, so the
 * period is stretched by QUORVANE_TEST_SLOWNESS like every limit.
 */
export function quietPeriod(ms) {
  return sleep(testLimit(ms));
}

/** Polls `check` (any function, sync or async) until it returns a truthy value, which it returns. */
export async function waitUntil(what, check, { timeout = 60000 } = {}) {
  for (const until = Date.now() + testLimit(timeout); ; await sleep(100)) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
  }
}

/**
 * Resolves once the window shows what the page holds now: its transitions and
 * other finite animations have ended and two frames have been painted since.
 */
export function painted(session) {
  return session.executeAsync(`const done = arguments[arguments.length - 1];
    const finite = document.getAnimations().filter((a) => a.playState === "running" && a.effect?.getComputedTiming().endTime !== Infinity);
    Promise.all(finite.map((a) => a.finished.catch(() => null)))
      .then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));`);
}
