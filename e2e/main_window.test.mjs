// The main window's frame in the real window: the welcome dialog on a first
// run only, a repository opened through the folder dialog (answered through
// the automation-only dialog answer), the toolbar and tabs, every settings
// page, language and theme surviving a restart, and a dropped folder opening.
import { after, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, temporaryHome, waitFor, waitUntil } from "./lib/program.mjs";

const git = (cwd, ...args) =>
  execFileSync("git", args, {
    cwd,
    env: { ...process.env, GIT_CONFIG_NOSYSTEM: "1", GIT_AUTHOR_NAME: "E2E", GIT_AUTHOR_EMAIL: "e2e@example.com", GIT_COMMITTER_NAME: "E2E", GIT_COMMITTER_EMAIL: "e2e@example.com" },
  });

/** A repository with one commit, a modified file and an untracked one. */
function makeRepository(parent, name) {
  const dir = join(parent, name);
  mkdirSync(dir, { recursive: true });
  git(dir, "init", "-q", "-b", "main");
  writeFileSync(join(dir, "readme.md"), "# demo\n");
  git(dir, "add", "readme.md");
  git(dir, "commit", "-q", "-m", "First commit");
  writeFileSync(join(dir, "readme.md"), "# demo\nchanged\n");
  writeFileSync(join(dir, "notes.txt"), "new\n");
  return dir;
}

const click = (program, selector) =>
  program.session.execute(
    `const el = document.querySelector(arguments[0]); if (!el) return false; el.click(); return true;`,
    [selector],
  );
const text = (program, selector) =>
  program.session.execute(`return document.querySelector(arguments[0])?.textContent ?? null`, [selector]);
const waitText = (program, selector, expected) =>
  waitFor(program.session, `return document.querySelector(${JSON.stringify(selector)})?.textContent === ${JSON.stringify(expected)}`);

async function settingsDocument(program) {
  const reply = await program.call("read_settings_file", { storeName: "quorvane-settings" });
  return reply.ok && reply.value ? JSON.parse(reply.value).state : null;
}

describe("main window frame", () => {
  const { home, cleanup } = temporaryHome();
  const repos = mkdtempSync(join(tmpdir(), "quorvane-e2e-repos-"));
  after(() => {
    cleanup();
    rmSync(repos, { recursive: true, force: true });
  });
  const first = makeRepository(repos, "game project");
  const second = makeRepository(repos, "dropped-repo");

  it("shows the welcome once, opens a repository through the folder dialog and drives every settings page", async () => {
    // The update check goes to a local port where nothing listens, so its failure is the same everywhere.
    const program = await launch({
      home,
      env: { QUORVANE_E2E_DIALOG_ANSWER: first, QUORVANE_TEST_UPDATE_ENDPOINT: "https://127.0.0.1:9/latest.json" },
    });
    try {
      await waitFor(program.session, "return !!document.querySelector('[data-testid=welcome-dialog]')");
      await program.screenshot("frame-welcome");
      await click(program, "[data-testid=welcome-get-started]");
      await waitFor(program.session, "return !document.querySelector('[data-testid=welcome-dialog]')");
      assert.equal(await text(program, "[data-testid=status-repo]"), "No repository open");
      assert.equal(
        await program.session.execute("return document.querySelector('[aria-label=Fetch]').disabled"),
        true,
      );

      assert.equal(await click(program, "[aria-label='Add Repository']"), true);
      await waitText(program, "[data-testid=status-repo]", "game project");
      await waitText(program, "[data-testid=status-branch]", "main");
      await waitFor(program.session, "return document.querySelector('[data-testid=tab-count-local]')?.textContent === '2'");
      // The repository has no remote: once its remotes are read, Fetch, Pull and Push say so and wait.
      await waitFor(program.session, "return document.querySelector('[aria-label=Push]').disabled");
      const enabled = await program.session.execute(
        "return ['Fetch','Pull','Push','Stash','Terminal'].map((n) => !document.querySelector(`[aria-label=${n}]`).disabled)",
      );
      assert.deepEqual(enabled, [false, false, false, true, true]);
      assert.equal(await program.session.execute("return document.querySelector('[aria-label=Push]').title"), "This repository has no remote");
      await program.screenshot("frame-main-window");

      await click(program, "[data-tab=commits]");
      await waitFor(program.session, "return document.querySelector('[data-tab=commits]').getAttribute('aria-selected') === 'true'");
      await program.screenshot("frame-commits-tab");
      await click(program, "[data-tab=local]");

      await click(program, "[aria-label=Stash]");
      await waitFor(program.session, "return !!document.querySelector('[data-testid=stash-dialog]')");
      await program.screenshot("frame-stash-dialog");
      await click(program, "[data-testid=stash-dialog] .btn-ghost");

      await click(program, "[data-testid=toolbar-settings]");
      await waitFor(program.session, "return !!document.querySelector('[data-testid=settings-page-general]')");
      for (const tab of ["ai", "profiles", "rules", "general", "lfs", "appearance", "about", "support"]) {
        await click(program, `[data-settings-tab=${tab}]`);
        await waitFor(program.session, `return !!document.querySelector('[data-testid=settings-page-${tab}]')`);
        if (tab === "about") await waitFor(program.session, "return document.querySelector('[data-testid=app-version]').textContent !== '—'");
        await program.screenshot(`frame-settings-${tab}`);
      }

      await click(program, "[data-settings-tab=about]");
      await click(program, "[data-testid=check-updates]");
      // This build carries no signing key: it says so instead of offering what it could never install.
      await waitFor(program.session, "return !!document.querySelector('[data-testid=update-unsupported]')");
      assert.match(await text(program, "[data-testid=update-unsupported]"), /does not update itself/);
      await program.screenshot("frame-settings-about-check");
      await click(program, "[data-testid=open-notices]");
      await waitFor(program.session, "return !!document.querySelector('[data-testid=notices-text]')");
      assert.match(await text(program, "[data-testid=notices-text]"), /react [\d.]+ — MIT/);
      assert.ok(await program.session.execute("return !!document.querySelector('[data-testid=notices-text] h1')"));
      await program.screenshot("frame-notices");
      await click(program, "[data-testid=notices-backdrop]");

      await click(program, "[data-settings-tab=appearance]");
      await click(program, "[data-color-mode=light]");
      await waitFor(program.session, "return !!document.querySelector('[data-theme-id=quorvane-light]')");
      await click(program, "[data-settings-tab=general]");
      await program.session.execute(
        `const select = document.querySelector('[data-testid=language-select]');
         select.value = 'ar';
         select.dispatchEvent(new Event('change', { bubbles: true }));`,
      );
      await waitFor(program.session, "return document.documentElement.dir === 'rtl'");
      await program.screenshot("frame-settings-arabic");
      await waitFor(program.session, "return true");
      await waitUntil("the settings file to hold the choices", async () => {
        const saved = await settingsDocument(program);
        return saved?.language === "ar" && saved?.colorMode === "light" && saved?.hasSeenWelcome;
      });
      assert.deepEqual(
        (({ language, colorMode, hasSeenWelcome }) => ({ language, colorMode, hasSeenWelcome }))(await settingsDocument(program)),
        { language: "ar", colorMode: "light", hasSeenWelcome: true },
      );
    } finally {
      await program.stop();
    }
  });

  it("after a restart keeps language, theme and repository, shows no welcome, and opens a dropped folder", async () => {
    const program = await launch({ home });
    try {
      await waitFor(program.session, "return document.documentElement.dir === 'rtl'");
      await waitText(program, "[data-testid=status-repo]", "game project");
      assert.equal(await program.session.execute("return !!document.querySelector('[data-testid=welcome-dialog]')"), false);
      const background = await program.session.execute(
        "return getComputedStyle(document.documentElement).getPropertyValue('--color-background').trim()",
      );
      assert.notEqual(background.toLowerCase(), "#1e1e1e");
      await program.screenshot("frame-restart-arabic-light");

      // The back-end turns a GTK drop of one folder into this event (unit-tested in C++).
      await program.session.execute(
        `window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path: arguments[0] } }))`,
        [second],
      );
      await waitText(program, "[data-testid=status-repo]", "dropped-repo");
      assert.equal(await program.session.execute("return location.protocol"), "quorvane:");
      await program.screenshot("frame-dropped-folder");
      await program.screenshot("frame-status-bar");
    } finally {
      await program.stop();
    }
  });
});
