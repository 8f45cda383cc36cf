import { execFileSync } from "node:child_process";
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { setTimeout as sleep } from "node:timers/promises";
import { launch, waitFor } from "./lib/program.mjs";

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

async function closeMainWindow(program) {
  try {
    await program.session.command("DELETE", "/window");
  } catch {
    // the session may end with its last window
  }
}

async function gone(pid, ms = 5000) {
  for (const until = Date.now() + ms; Date.now() < until; await sleep(100)) if (!alive(pid)) return true;
  return false;
}

describe("the program's lifetime", () => {
  it("ends when its last window closes", async () => {
    const program = await launch();
    try {
      const pid = program.programPid();
      assert.ok(pid && alive(pid));
      await closeMainWindow(program);
      assert.equal(await gone(pid), true);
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
      await waitFor(program.session, "return !!window.__QUORVANE_IPC__ && document.readyState === 'complete'");
      assert.equal(alive(pid), true);
      const titles = execFileSync("xwininfo", ["-root", "-tree"]).toString();
      assert.match(titles, /"Asset diff"/);
      assert.doesNotMatch(titles, /"Quorvane - AI Code Review"/);
    } finally {
      await program.stop();
    }
  });
});
