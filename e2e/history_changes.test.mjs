// Every kind of change shows in the real window, in a dark and a light theme
// and in Arabic (a right-to-left frame): a 630 KB one-line file (shortened, the
// whole line reachable), a mode change alone, line endings alone, a link
// replaced by a file, a file replaced by a folder, a file whose name is not
// UTF-8 (in a commit and in the working tree), a nested repository.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { launch, waitFor } from "./lib/program.mjs";
import { LONG_LINE_BYTES, makeChangeCasesRepo } from "./support/changeCasesRepo.mjs";
import { openRepositoryInWindow, selectTab } from "./support/mainWindow.mjs";
import { settingsHome } from "./support/settingsHome.mjs";

const LOOKS = [
  { name: "dark", state: { colorMode: "dark", activeThemeId: "quorvane-dark" } },
  { name: "light", state: { colorMode: "light", activeThemeId: "quorvane-light" } },
  { name: "arabic", state: { colorMode: "light", activeThemeId: "quorvane-light", language: "ar" } },
];

/** The language's table of texts, with `{{name}}` filled from `values`. */
function textOf(language, key, values = {}) {
  const table = JSON.parse(readFileSync(new URL(`../ui/i18n/locales/${language}.json`, import.meta.url), "utf8"));
  const text = key.split(".").reduce((node, part) => node[part], table);
  return text.replace(/\{\{(\w+)\}\}/g, (_, name) => values[name]);
}

for (const look of LOOKS.filter((l) => !process.env.E2E_LOOK || l.name === process.env.E2E_LOOK)) {
  describe(`changes that must show (${look.name})`, () => {
    let fixture;
    let home;
    let program;
    let session;
    const shot = (name) => program.screenshot(`changes-${look.name}-${name}`);
    const language = look.state.language ?? "en";
    const text = (key, values) => textOf(language, key, values);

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
      await openRepositoryInWindow(session, fixture.repo, { tab: "commits", addLabel: text("sidebar.addRepository") });
      if (language !== "en") await waitFor(session, `return document.documentElement.lang === ${JSON.stringify(language)} && document.documentElement.dir === "rtl"`);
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
      assert.equal(await session.execute("return document.querySelector('[data-mode-change]').textContent"), text("diff.modeChanged", { from: "100644", to: "100755" }));
      await shot("mode-change");
      await showCommit(fixture.commits.crlf);
      await waitFor(session, "return !!document.querySelector('[data-commit-detail] [data-line-endings]')");
      // In a right-to-left language the two names are isolated, so they keep their own order.
      const lineEndings = await session.execute("return document.querySelector('[data-line-endings]').textContent");
      assert.equal(lineEndings.replace(/[\u2068\u2069]/g, ""), text("diff.lineEndingsChanged", { from: "LF", to: "CRLF" }));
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

    it("opens a file whose name is not UTF-8, in its commit and in the working tree", async () => {
      const shown = JSON.stringify(fixture.latin1Shown);
      await showCommit(fixture.commits.latin1Name);
      await waitFor(session, `return !!document.querySelector(${JSON.stringify(`[data-commit-file-tree] [data-file-path=${shown}]`)})`);
      await waitFor(session, "return document.querySelector('[data-commit-detail]').textContent.includes('bonjour from a Latin-1 name')");
      assert.ok((await detailText()).includes(fixture.latin1Shown));
      await shot("latin1-commit");

      await selectTab(session, "local");
      const group = { Unstaged: text("localChanges.unstaged"), Staged: text("localChanges.staged") };
      const row = (list) => `[data-group=${JSON.stringify(group[list])}] [data-file=${shown}]`;
      await waitFor(session, `return !!document.querySelector(${JSON.stringify(row("Unstaged"))})`);
      await session.execute(`document.querySelector(${JSON.stringify(row("Unstaged"))}).click(); return true`);
      const paneShows = (text) => `return document.querySelector('[data-testid=local-diff-pane]').textContent.includes(${JSON.stringify(text)})`;
      await waitFor(session, paneShows("au revoir from the working tree"));
      await shot("latin1-working-tree");
      await session.execute(
        `document.querySelector(${JSON.stringify(row("Unstaged"))}).querySelector(${JSON.stringify(`button[title="${text("localChanges.stage")}"]`)}).click(); return true`,
      );
      await waitFor(session, `return !!document.querySelector(${JSON.stringify(row("Staged"))}) && !document.querySelector(${JSON.stringify(row("Unstaged"))})`);
      await session.execute(`document.querySelector(${JSON.stringify(row("Staged"))}).click(); return true`);
      await waitFor(session, paneShows("au revoir from the working tree"));
      await session.execute(
        `document.querySelector(${JSON.stringify(row("Staged"))}).querySelector(${JSON.stringify(`button[title="${text("localChanges.unstage")}"]`)}).click(); return true`,
      );
      await waitFor(session, `return !!document.querySelector(${JSON.stringify(row("Unstaged"))})`);
      await selectTab(session, "commits");
    });

    it("says an untracked nested repository is one, and offers only what works on it", async () => {
      const reply = await program.call("get_file_with_changes", { path: fixture.repo, filePath: "inner/", staged: false });
      assert.equal(reply.ok, false);
      assert.match(reply.value, /is a nested repository/);

      await selectTab(session, "local");
      await waitFor(session, "return !!document.querySelector('[data-file=\"inner/\"]')");
      assert.equal(await session.execute(`return !!document.querySelector('[data-file="inner/"] button[title=${JSON.stringify(text("localChanges.stage"))}]')`), false);
      await session.execute("document.querySelector('[data-file=\"inner/\"]').click(); return true");
      await waitFor(session, "return !!document.querySelector('[data-testid=local-diff-pane] [data-nested-repository]')");
      assert.match(await session.execute("return document.querySelector('[data-nested-repository]').textContent"), new RegExp(text("localChanges.nestedRepository").replace(/[.*+?^${}()|[\]\\]/g, "\\$&")));
      assert.equal(await session.execute("return !!document.querySelector('[data-testid=local-error]')"), false);
      await session.execute(
        `const el = document.querySelector('[data-file="inner/"]'); const r = el.getBoundingClientRect();
         el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: r.left + 40, clientY: r.top + 8 })); return true;`,
      );
      await waitFor(session, "return !!document.querySelector('[role=menu]')");
      const offered = await session.execute("return [...document.querySelectorAll('[role=menu] [role=menuitem]')].map((b) => b.textContent.trim())");
      for (const missing of ["contextMenu.stage", "contextMenu.delete", "contextMenu.discardChanges", "localChanges.stashFile"]) {
        assert.ok(!offered.some((label) => label.startsWith(text(missing))), `${text(missing)} offered for a nested repository: ${offered}`);
      }
      assert.ok(offered.some((label) => label.startsWith(text("contextMenu.showInExplorer"))), `${offered}`);
      await shot("nested-repository");
      await session.execute("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true");
    });
  });
}
