// Every kind of change shows in the real window, in a dark and a light theme
// and in Arabic: a 630 KB one-line file (shortened, the whole line reachable),
// a mode change alone, line endings alone, a link replaced by a file, a file
// replaced by a folder, a nested repository; the light theme's token colours
// read at 4.5:1 as drawn.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "./lib/program.mjs";
import { LONG_LINE_BYTES, makeChangeCasesRepo } from "./support/changeCasesRepo.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

function settingsHome(state) {
  const home = temporaryHome();
  const folder = join(home.home, ".config", "com.quorvane.app");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, "quorvane-settings.json"), JSON.stringify({ state, version: 2 }));
  return home;
}

/** Stores the language in the settings file and the web view's storage, and starts the page again in it. */
async function switchLanguage(program, code) {
  const read = async () => {
    const reply = await program.call("read_settings_file", { storeName: "quorvane-settings" });
    return reply.ok && reply.value ? JSON.parse(reply.value) : { state: {}, version: 2 };
  };
  // The page may write its settings file meanwhile: write until two reads in a row find the language.
  for (let held = 0, tries = 0; held < 2 && tries < 50; tries++) {
    const saved = await read();
    if (saved.state?.language === code) held += 1;
    else {
      held = 0;
      saved.state = { ...saved.state, language: code };
      await program.call("write_settings_file", { storeName: "quorvane-settings", content: JSON.stringify(saved) });
    }
    await waitFor(program.session, "return new Promise((r) => requestAnimationFrame(() => r(true)))");
  }
  await program.session.execute("localStorage.setItem('quorvane-language', arguments[0]); location.reload(); return true", [code]);
  await waitFor(program.session, `return document.documentElement.lang === ${JSON.stringify(code)} && document.querySelectorAll('[data-commit-hash]').length > 3`, { timeout: 30000 });
  await program.session.execute("document.querySelector('[data-tab=commits]').click(); return true");
}

const LOOKS = [
  { name: "dark", state: { colorMode: "dark", activeThemeId: "quorvane-dark" } },
  { name: "light", state: { colorMode: "light", activeThemeId: "quorvane-light" } },
  { name: "arabic", state: { colorMode: "dark", activeThemeId: "quorvane-dark" }, language: "ar" },
];

for (const look of LOOKS.filter((l) => !process.env.E2E_LOOK || l.name === process.env.E2E_LOOK)) {
  describe(`changes that must show (${look.name})`, () => {
    let fixture;
    let home;
    let program;
    let session;
    const shot = (name) => program.screenshot(`changes-${look.name}-${name}`);

    const showCommit = async (hash) => {
      await waitFor(session, `return !!document.querySelector('[data-commit-hash="${hash}"]')`);
      await session.execute(`document.querySelector('[data-commit-hash="${hash}"]').click(); return true`);
      await waitFor(session, `return document.querySelector('[data-commit-hash="${hash}"]').getAttribute('aria-selected') === 'true'`);
      await waitFor(session, "return !!document.querySelector('[data-commit-detail] [data-diff-row=file]')", { timeout: 30000 });
    };
    const detailText = () => session.execute("return document.querySelector('[data-commit-detail]').textContent");

    before(async () => {
      fixture = makeChangeCasesRepo();
      home = settingsHome(look.state);
      program = await launch({ home: home.home, env: { QUORVANE_E2E_DIALOG_ANSWER: fixture.repo } });
      session = program.session;
      await openRepositoryInWindow(session, fixture.repo, { tab: "commits" });
      if (look.language) await switchLanguage(program, look.language);
    });

    after(async () => {
      await program?.stop();
      fixture?.cleanup();
      home?.cleanup();
    });

    it("shows a 630 KB one-line file shortened, with the whole line a click away", async () => {
      await showCommit(fixture.commits.longLine);
      await waitFor(session, "return !!document.querySelector('[data-commit-detail] [data-line-shortened]')");
      const drawn = await session.execute("return document.querySelector('[data-commit-detail] [data-diff-scroller]').querySelectorAll('*').length");
      assert.ok(drawn < 400, `${drawn} elements drawn`);
      await shot("long-line");
      await session.execute("document.querySelector('[data-commit-detail] [data-line-kind=add] [data-show-whole-line]').click(); return true");
      await waitFor(session, "return !!document.querySelector('[data-whole-line] pre')");
      const length = await session.execute("return document.querySelector('[data-whole-line] pre').textContent.length");
      assert.equal(length, LONG_LINE_BYTES - 1);
      await shot("whole-line");
      await session.execute("document.querySelector('[data-whole-line] button[aria-label]').click(); return true");
      await waitFor(session, "return !document.querySelector('[data-whole-line]')");
    });

    it("shows a mode change alone, and line endings alone", async () => {
      await showCommit(fixture.commits.chmod);
      await waitFor(session, "return !!document.querySelector('[data-commit-detail] [data-mode-change]')");
      if (!look.language) assert.equal(await session.execute("return document.querySelector('[data-mode-change]').textContent"), "File mode changed 100644 -> 100755");
      assert.match(await session.execute("return document.querySelector('[data-mode-change]').textContent"), /100644 -> 100755/);
      await shot("mode-change");
      await showCommit(fixture.commits.crlf);
      await waitFor(session, "return !!document.querySelector('[data-commit-detail] [data-line-endings]')");
      assert.match(await session.execute("return document.querySelector('[data-line-endings]').textContent"), /LF -> CRLF/);
      await shot("line-endings");
    });

    it("shows a link replaced by a file as one change of one path", async () => {
      await showCommit(fixture.commits.linkToFile);
      await waitFor(session, "return !!document.querySelector('[data-commit-detail] [data-mode-change]')");
      assert.equal(await session.execute("return document.querySelectorAll('[data-commit-detail] [data-diff-row=file]').length"), 1);
      assert.equal(await session.execute("return document.querySelectorAll('[data-commit-file-tree] [data-file-path]').length"), 1);
      assert.match(await session.execute("return document.querySelector('[data-mode-change]').textContent"), /120000 -> 100644/);
      assert.match(await detailText(), /now a plain file/);
      await shot("link-to-file");
    });

    it("reaches every file of a file replaced by a folder", async () => {
      await showCommit(fixture.commits.fileToFolder);
      await waitFor(session, "return document.querySelectorAll('[data-commit-file-tree] [data-file-path]').length === 3");
      assert.ok(await session.execute("return !!document.querySelector('[data-commit-file-tree] [data-folder-path=thing]')"));
      await session.execute("document.querySelector('[data-commit-file-tree] [data-file-path=\"thing/b.txt\"]').click(); return true");
      await waitFor(session, "return document.querySelector('[data-commit-detail]').textContent.includes('second file in the folder')");
      await shot("file-to-folder");
    });

    it("says an untracked nested repository is one", async () => {
      const reply = await program.call("get_file_with_changes", { path: fixture.repo, filePath: "inner/", staged: false });
      assert.equal(reply.ok, false);
      assert.match(reply.value, /is a nested repository/);
    });

    if (look.name === "light") {
      it("draws every token of the light theme at 4.5:1 against the row behind it", async () => {
        await showCommit(fixture.commits.code);
        await waitFor(session, "return document.querySelectorAll('[data-commit-detail] [data-line-content] span[style]').length > 3");
        await shot("tokens");
        const worst = await session.execute(`
          const rgba = (text) => {
            const m = text.match(/[\\d.]+/g).map(Number);
            // "color(srgb r g b / a)" gives channels from 0 to 1.
            const scale = text.startsWith("color(") ? 255 : 1;
            return { r: m[0] * scale, g: m[1] * scale, b: m[2] * scale, a: m.length > 3 ? m[3] : 1, text };
          };
          const over = (top, bottom) => ({ r: top.r * top.a + bottom.r * (1 - top.a), g: top.g * top.a + bottom.g * (1 - top.a), b: top.b * top.a + bottom.b * (1 - top.a), a: 1 });
          const background = (el) => {
            const layers = [];
            for (let e = el; e; e = e.parentElement) {
              const c = rgba(getComputedStyle(e).backgroundColor);
              if (c.a > 0) layers.push(c);
              if (c.a === 1) break;
            }
            return layers.reverse().reduce((acc, layer) => over(layer, acc), { r: 255, g: 255, b: 255, a: 1 });
          };
          const lum = (c) => { const f = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; }; return 0.2126 * f(c.r) + 0.7152 * f(c.g) + 0.0722 * f(c.b); };
          let worst = { ratio: 99 };
          for (const span of document.querySelectorAll('[data-commit-detail] [data-line-content] span[style]')) {
            const fg = over(rgba(getComputedStyle(span).color), background(span));
            const [hi, lo] = [lum(fg), lum(background(span))].sort((a, b) => b - a);
            const ratio = (hi + 0.05) / (lo + 0.05);
            if (ratio < worst.ratio) {
              const row = [];
              for (let e = span; e; e = e.parentElement) { const b = getComputedStyle(e).backgroundColor; if (b !== "rgba(0, 0, 0, 0)") row.push(b); }
              worst = { ratio, text: span.textContent, color: getComputedStyle(span).color, behind: row.join(" | ") };
            }
          }
          return worst;`);
        assert.ok(worst.ratio >= 4.5, `"${worst.text}" in ${worst.color} on ${worst.behind} reads at ${worst.ratio.toFixed(2)}:1`);
      });
    }
  });
}
