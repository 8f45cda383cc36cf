import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { launch, quietPeriod } from "./lib/program.mjs";

describe("windows and links", () => {
  let program;
  before(async () => {
    program = await launch();
  });
  after(async () => {
    await program?.stop();
  });

  it("opens asset windows from the page and lists them", async () => {
    const created = await program.call("plugin:webview|create_webview_window", {
      options: { label: "blueprint-diff-1", url: "index.html?assetDiff=1", title: "Asset diff", width: 900, height: 700 },
    });
    assert.deepEqual(created, { ok: true, value: null });
    const windows = await program.call("plugin:window|get_all_windows");
    assert.deepEqual(windows.value.sort(), ["blueprint-diff-1", "main"]);
    const foreign = await program.call("plugin:webview|create_webview_window", {
      options: { label: "blueprint-diff-2", url: "https://example.invalid/" },
    });
    assert.equal(foreign.ok, false);
  });

  it("sends outside links with target _blank to the system and never navigates the page", async () => {
    const before = await program.session.execute("return location.href");
    await program.session.execute(`
      for (const [href, target] of [["https://example.invalid/a", "_blank"], ["https://example.invalid/b", ""],
                                    ["file:///etc/hostname", "_blank"]]) {
        const a = document.createElement("a");
        a.href = href; a.target = target; a.textContent = href;
        document.body.appendChild(a);
        a.click();
      }
      window.open("https://example.invalid/popup");
      return true;`);
    await quietPeriod(500);
    assert.equal(await program.session.execute("return location.href"), before);
    const windows = await program.call("plugin:window|get_all_windows");
    assert.ok(!windows.value.some((label) => !["main", "blueprint-diff-1"].includes(label)));
  });

  it("refuses the shell plug-in's open for other kinds of address", async () => {
    const refused = await program.call("plugin:shell|open", { path: "file:///etc/passwd" });
    assert.equal(refused.ok, false);
    assert.match(refused.value, /not allowed/);
  });
});
