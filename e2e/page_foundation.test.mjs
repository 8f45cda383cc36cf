// The page's foundation in the real window: a setting surviving a restart,
// the dark background, right-to-left layout, and the shared controls (shown
// by the controls demo page, "?demo=controls").
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor, waitUntil } from "./lib/program.mjs";

const until = (what, check, timeout = 20000) => waitUntil(what, check, { timeout });

/**
 * Whether the web view's local storage on disk (WebKit writes it a little
 * after the page sets it, as UTF-16 text) holds every one of `texts`.
 */
function webStorageHolds(home, texts) {
  const dir = join(home, ".local/share/quorvane/localstorage");
  let contents = [];
  try {
    contents = readdirSync(dir).map((name) => readFileSync(join(dir, name)));
  } catch {
    return false; // not written yet
  }
  return texts.every((text) => contents.some((bytes) => bytes.includes(Buffer.from(text, "utf16le"))));
}

async function openDemo(program) {
  const href = await program.session.execute("return location.href.split('?')[0]");
  await program.session.navigate(`${href}?demo=controls`);
  await waitFor(program.session, "return !!document.querySelector('[data-testid=controls-demo]')");
}

/** Picks an option of one of the demo's selects as the user would. */
function choose(program, testId, value) {
  return program.session.execute(
    `const select = document.querySelector('[data-testid=${testId}]');
     select.value = arguments[0];
     select.dispatchEvent(new Event('change', { bubbles: true }));
     return select.value;`,
    [value],
  );
}

async function settingsFile(program) {
  const reply = await program.call("read_settings_file", { storeName: "quorvane-settings" });
  assert.equal(reply.ok, true, String(reply.value));
  return reply.value === null ? null : JSON.parse(reply.value);
}

const rootVariable = (name) => `return getComputedStyle(document.documentElement).getPropertyValue('${name}').trim()`;

describe("settings, theme and direction across a restart", () => {
  const { home, cleanup } = temporaryHome();
  after(cleanup);

  it("keeps a chosen theme and language, applied from the start", async () => {
    let program = await launch({ home });
    try {
      assert.equal(
        await program.session.execute("return getComputedStyle(document.documentElement).backgroundColor"),
        "rgb(30, 30, 30)",
      );
      await openDemo(program);
      assert.equal(await program.session.execute(rootVariable("--color-background")), "#1e1e1e");
      await choose(program, "demo-theme", "dracula");
      await choose(program, "demo-language", "ar");
      await waitFor(program.session, "return document.documentElement.getAttribute('dir') === 'rtl'");
      assert.equal(await program.session.execute("return document.documentElement.lang"), "ar");
      const doc = await until("the settings file", async () => {
        const saved = await settingsFile(program);
        return saved?.state?.activeThemeId === "dracula" && saved.state.language === "ar" && saved;
      });
      assert.equal(doc.version, 2);
      assert.equal(doc.state.activeThemeId, "dracula");
      assert.equal(doc.state.language, "ar");
      // The next start paints from the page's own copy before it reads the file: it must have reached the disk.
      await until("the page's copy of the settings on disk", () =>
        webStorageHolds(home, ['"activeThemeId":"dracula"', '"language":"ar"']),
      );
    } finally {
      await program.stop();
    }

    program = await launch({ home });
    try {
      assert.equal(await program.session.execute(rootVariable("--color-background")), "#282a36");
      assert.equal(
        await program.session.execute("return getComputedStyle(document.body).backgroundColor"),
        "rgb(40, 42, 54)",
      );
      assert.equal(await program.session.execute("return document.documentElement.getAttribute('dir')"), "rtl");
      await openDemo(program);
      assert.equal(await program.session.execute("return document.querySelector('[data-testid=demo-theme]').value"), "dracula");
      await program.screenshot("controls-demo-rtl");
    } finally {
      await program.stop();
    }
  });
});

describe("shared controls", () => {
  let program;
  before(async () => {
    program = await launch();
    await openDemo(program);
  });
  after(async () => {
    await program?.stop();
  });

  it("shows the context menu inside the window and closes it on Escape", async () => {
    await program.session.execute("document.querySelector('[data-testid=demo-open-menu]').click(); return true");
    await waitFor(program.session, "return !!document.querySelector('[role=menu]')");
    const box = await program.session.execute(
      "const r = document.querySelector('[role=menu]').getBoundingClientRect(); return [r.left, r.top, r.width];",
    );
    assert.ok(box[0] >= 8 && box[1] >= 8 && box[2] >= 220, `menu at ${box}`);
    await program.screenshot("context-menu");
    await program.session.execute(
      "document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true",
    );
    await waitFor(program.session, "return !document.querySelector('[role=menu]')");
  });

  it("shows the critical confirmation dialog, enabled only by its word", async () => {
    await program.session.execute("document.querySelector('[data-testid=demo-open-critical]').click(); return true");
    await waitFor(program.session, "return !!document.querySelector('[role=dialog]')");
    const disabled = await program.session.execute(
      "return [...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent === 'I understand, proceed').disabled",
    );
    assert.equal(disabled, true);
    await program.screenshot("confirm-dialog");
    await program.session.execute(
      "window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true",
    );
    await waitFor(program.session, "return !document.querySelector('[role=dialog]')");
  });

  it("renders Markdown with highlighted code and raw HTML as text", async () => {
    const view = await program.session.execute(`
      const md = document.querySelector('[data-testid=demo-markdown]');
      return { bold: !!md.querySelector('b'), text: md.textContent.includes('<b>this</b>'),
               code: !!md.querySelector('[data-testid=code-block] span[style]') };`);
    assert.deepEqual(view, { bold: false, text: true, code: true });
    await program.screenshot("markdown-view");
  });
});

describe("the window's font lists", () => {
  const { home, cleanup } = temporaryHome();
  after(cleanup);

  it("are served without the families this system lacks, drawing every text exactly as the whole lists do", async () => {
    const source = readFileSync(new URL("../ui/public/fonts.css", import.meta.url), "utf8");
    const whole = (name) => source.match(new RegExp(`${name}:([^;]+);`))[1].trim();
    const program = await launch({ home });
    try {
      for (const name of ["--font-family-ui", "--font-family-ui-rtl"]) {
        const served = await program.session.execute(rootVariable(name));
        assert.ok(!served.includes("BlinkMacSystemFont") && served.endsWith("sans-serif"), `${name}: ${served}`);
        // Latin, Arabic and Chinese text at the sizes and weights the window uses, in either list.
        const widths = await program.session.execute(
          `const [lists, texts] = arguments;
           return lists.map((list) => texts.flatMap((text) => [[11, 400], [13, 400], [13, 700], [14, 600]].map(([size, weight]) => {
             const span = document.createElement("span");
             span.style.font = weight + " " + size + "px " + list;
             span.textContent = text;
             document.body.appendChild(span);
             const width = span.getBoundingClientRect().width;
             span.remove();
             return width;
           })));`,
          [[whole(name), served], ["Quorvane history 0123", "مراجعة الشيفرة", "代码审查"]],
        );
        assert.deepEqual(widths[1], widths[0], name);
      }
    } finally {
      await program.stop();
    }
  });
});
