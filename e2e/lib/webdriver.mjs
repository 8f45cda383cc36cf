// A small W3C WebDriver client for WebKitWebDriver, enough to drive the program's window.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";
import { testLimit } from "../../tools/test_slowness.mjs";

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export class WebDriverError extends Error {}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  /** Runs an async script in the page: the last argument is the callback that settles it. */
  executeAsync(script, args = []) {
    return this.command("POST", "/execute/async", { script, args });
  }

  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  title() {
    return this.command("GET", "/title");
  }

  windowRect() {
    return this.command("GET", "/window/rect");
  }

  setWindowRect(rect) {
    return this.command("POST", "/window/rect", rect);
  }

  navigate(url) {
    return this.command("POST", "/url", { url });
  }

  async screenshot() {
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  async delete() {
    try {
      await request(this.base, "DELETE", `/session/${this.id}`);
    } catch {
      // the program may already have gone
    }
  }
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const payload = await response.json().catch(() => ({}));
  if (!response.ok || (payload.value && payload.value.error)) {
    const value = payload.value || {};
    throw new WebDriverError(`${method} ${path}: ${value.error || response.status}: ${value.message || ""}`);
  }
  return payload.value;
}

/**
 * Starts WebKitWebDriver on a free port with the given environment; `extraArgs`
 * such as `--target=127.0.0.1:<port>` attach it to a program already running.
 */
export async function startDriver(env, extraArgs = []) {
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1", ...extraArgs], {
    env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  let log = "";
  driver.stderr.on("data", (chunk) => (log += chunk));
  const base = `http://127.0.0.1:${port}`;
  for (const until = Date.now() + testLimit(20000); Date.now() < until && driver.exitCode === null; ) {
    try {
      await request(base, "GET", "/status");
      return { base, process: driver, log: () => log };
    } catch {
      await sleep(50);
    }
  }
  driver.kill();
  throw new Error(`WebKitWebDriver did not start: ${log}`);
}

export async function newSession(base, binary, args = []) {
  const value = await request(base, "POST", "/session", {
    // An async script may wait long on a busy machine (a burst of 2,000 calls on 2 cores):
    // the driver's own 30 s limit would end it first.
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args }, timeouts: { script: testLimit(180000) } } },
  });
  return new Session(base, value.sessionId);
}
