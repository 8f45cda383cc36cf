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

// A web view drawn without compositing (no GPU, as under Xvfb) hands the driver a picture
// only when it draws something anew, and the driver waits for the next one: a page that
// does not change would keep a screenshot waiting for ever. While one is taken, one pixel
// in the window's corner is drawn anew each frame, a shade of black too faint to see.
const REDRAW_WHILE_SHOT = `
  const run = (window.__e2eRedrawRun = (window.__e2eRedrawRun || 0) + 1);
  let pixel = document.getElementById("__e2e-redraw");
  if (!pixel) {
    pixel = document.createElement("div");
    pixel.id = "__e2e-redraw";
    pixel.setAttribute("aria-hidden", "true");
    Object.assign(pixel.style, { position: "fixed", left: "0", top: "0", width: "1px", height: "1px", pointerEvents: "none", zIndex: "2147483647" });
    document.documentElement.appendChild(pixel);
  }
  let frames = 0;
  const redraw = () => {
    if (window.__e2eRedrawRun !== run || ++frames > 1800) {
      if (window.__e2eRedrawRun === run) pixel.remove();
      return;
    }
    pixel.style.backgroundColor = frames % 2 ? "rgba(0, 0, 0, 0.004)" : "rgba(0, 0, 0, 0.008)";
    requestAnimationFrame(redraw);
  };
  requestAnimationFrame(redraw);
  return true;`;
const STOP_REDRAW = `window.__e2eRedrawRun = (window.__e2eRedrawRun || 0) + 1; document.getElementById("__e2e-redraw")?.remove(); return true;`;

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
    // A page still loading (or gone) takes its picture as it is.
    const redrawing = await this.execute(REDRAW_WHILE_SHOT).catch(() => false);
    try {
      return Buffer.from(await this.command("GET", "/screenshot"), "base64");
    } finally {
      if (redrawing) await this.execute(STOP_REDRAW).catch(() => {});
    }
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
