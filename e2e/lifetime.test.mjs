import { execFileSync } from "node:child_process";
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { alive, launch, PAGE_READY, waitFor, waitGone } from "./lib/program.mjs";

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
