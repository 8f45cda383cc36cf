// Bad settings files and a missing keyring in the real window: nothing the
// user stored is written over or lost, the user is told what happened, and a
// view that fails keeps its fault to itself.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "./lib/program.mjs";

const settingsFolder = (home) => join(home, ".config", "com.quorvane.app");

/** Writes the settings files a user left behind, then starts the program on them. */
async function startWith(files, env = {}) {
  const { home, cleanup } = temporaryHome();
  mkdirSync(settingsFolder(home), { recursive: true });
  for (const [name, content] of Object.entries(files)) writeFileSync(join(settingsFolder(home), name), content);
  const program = await launch({ home, env });
  const page = (script, arg) => program.session.execute(script, [arg]);
  const until = (script) => waitFor(program.session, script);
  const shot = async (name) => {
    await new Promise((r) => setTimeout(r, 500));
    await program.screenshot(name);
  };
  return { home, program, page, until, shot, stop: async () => (await program.stop(), cleanup()) };
}

/** Waits until the file exists and `accept` takes its text. */
async function fileWhere(path, accept, timeout = 15000) {
  for (const until = Date.now() + timeout; Date.now() < until; await new Promise((r) => setTimeout(r, 100))) {
    if (existsSync(path) && accept(readFileSync(path, "utf8"))) return readFileSync(path, "utf8");
  }
  throw new Error(`${path} never took the expected form`);
}

const document = (state) => JSON.stringify({ state: { hasSeenWelcome: true, ...state }, version: 2 });

describe("an unreadable settings file", () => {
  it("is kept aside byte for byte, never written over, and the user is told once", async () => {
    // A hand edit saved in Latin-1: one byte that is not UTF-8.
    const latin1 = Buffer.concat([Buffer.from('{"state":{"codeFont":"Caf'), Buffer.from([0xe9]), Buffer.from('","hasSeenWelcome":true},"version":2}')]);
    const run = await startWith({ "quorvane-settings.json": latin1 });
    try {
      await run.until("return !!document.querySelector('[data-testid=load-notice-unreadable]')");
      const text = await run.page("return document.querySelector('[data-testid=load-notice-unreadable]').textContent");
      assert.match(text, /quorvane-settings\.json could not be read \(Failed to read settings file: the file is not valid UTF-8\)/);
      assert.match(text, /kept unchanged as .*quorvane-settings\.json\.unreadable-\d{8}T\d{6}Z/);
      assert.match(text, /default settings are used instead/);
      const kept = readdirSync(settingsFolder(run.home)).filter((n) => n.startsWith("quorvane-settings.json.unreadable-"));
      assert.equal(kept.length, 1);
      assert.deepEqual(readFileSync(join(settingsFolder(run.home), kept[0])), latin1);

      // A change is saved to a new file; the kept one stays as it was.
      await run.page("document.querySelector('[data-testid=welcome-get-started]').click(); return true;");
      await run.until("return !document.querySelector('[data-testid=welcome-dialog]')");
      await run.until("return !!document.querySelector('[data-testid=sidebar]') && !!document.querySelector('[data-testid=load-notice]')");
      await run.shot("settings-unreadable-notice");
      await fileWhere(join(settingsFolder(run.home), "quorvane-settings.json"), (t) => JSON.parse(t).state.hasSeenWelcome === true);
      assert.deepEqual(readFileSync(join(settingsFolder(run.home), kept[0])), latin1);
      await run.page("document.querySelector('[data-testid=load-notice-dismiss]').click(); return true;");
      await run.until("return !document.querySelector('[data-testid=load-notice]')");
    } finally {
      await run.stop();
    }
  });
});

describe("settings of the wrong type", () => {
  it("take their defaults, the rest loads, the user is told which, and every settings page still opens", async () => {
    const run = await startWith({
      "quorvane-settings.json": document({
        customReviewProfiles: null,
        aiProviders: "oops",
        providerModels: null,
        globalIgnoreRules: 5,
        codeFont: "Fira Code",
        sidebarWidth: 320,
      }),
    });
    try {
      await run.until("return !!document.querySelector('[data-testid=load-notice-fields]')");
      const text = await run.page("return document.querySelector('[data-testid=load-notice-fields]').textContent");
      assert.match(text, /use their defaults now: customReviewProfiles, aiProviders, providerModels, globalIgnoreRules\./);
      await run.shot("settings-wrong-fields-notice");

      await run.page("document.querySelector('[data-testid=status-settings]').click(); return true;");
      await run.until("return !!document.querySelector('[data-settings-tab=ai]')");
      for (const tab of ["ai", "profiles", "rules", "general", "appearance"]) {
        await run.page(`document.querySelector('[data-settings-tab=${tab}]').click(); return true;`);
        await run.until(`return !!document.querySelector('[data-testid=settings-page-${tab}]')`);
        assert.equal(await run.page("return !!document.querySelector('[data-testid^=view-failed]')"), false, tab);
      }
      // The pages show what the file held where it was right.
      await run.page("document.querySelector('[data-settings-tab=appearance]').click(); return true;");
      assert.equal(await run.page("return [...document.querySelectorAll('select')].some((s) => s.value === 'Fira Code')"), true);
    } finally {
      await run.stop();
    }
  });
});

describe("a view that fails", () => {
  it("shows its fault and a retry in its own place while the rest of the window works", async () => {
    // A hand-edited repository list whose name is not text: the sidebar cannot draw it.
    const repos = JSON.stringify({
      state: { repositories: [{ id: "r1", name: { oops: 1 }, path: "/nowhere", currentBranch: "main", isDirty: false, lastOpened: "2026-01-01T00:00:00Z", parentRepoId: null, submodulePath: null }], lastOpenedRepoPath: null },
      version: 0,
    });
    const run = await startWith({ "quorvane-settings.json": document({}), "quorvane-repos.json": repos });
    try {
      await run.until("return !!document.querySelector('[data-testid=view-failed-sidebar]')");
      const text = await run.page("return document.querySelector('[data-testid=view-failed-sidebar]').textContent");
      assert.match(text, /This part of the window ran into a problem\./);
      assert.ok(await run.page("return !!document.querySelector('[data-testid=view-failed-sidebar] [data-testid=view-retry]')"));
      // The rest of the window answers: the settings dialog opens and closes.
      await run.page("document.querySelector('[data-testid=status-settings]').click(); return true;");
      await run.until("return !!document.querySelector('[data-testid=settings-modal]')");
      await run.page("document.querySelector('[data-testid=settings-close]').click(); return true;");
      await run.shot("view-error-boundary");
    } finally {
      await run.stop();
    }
  });
});

describe("no keyring", () => {
  it("keeps a key the settings file holds, in an owner-only file, and the AI page says where it is", async () => {
    const key = "sk-test-file-copy-5a1f0c";
    const run = await startWith(
      {
        "quorvane-settings.json": document({
          activeProvider: "openai",
          aiProviders: [{ provider: "openai", apiKey: key, isConfigured: true }],
          secretsMigrated: false,
        }),
      },
      // A session bus address that leads nowhere: no Secret Service at all.
      { DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/quorvane-bus" },
    );
    const file = join(settingsFolder(run.home), "quorvane-settings.json");
    try {
      // The start-up key move fails and says so; the key stays in the file.
      await fileWhere(file, (t) => JSON.parse(t).state.secretsMigrationFailed === true);
      await run.page("document.querySelector('[data-testid=status-settings]').click(); return true;");
      await run.until("return !!document.querySelector('[data-settings-tab=ai]')");
      await run.page("document.querySelector('[data-settings-tab=ai]').click(); return true;");
      await run.until("return (document.querySelector('[data-testid=api-key-field]')?.textContent ?? '').includes('Stored in settings file (keychain unavailable)')");
      const state = JSON.parse(readFileSync(file, "utf8")).state;
      assert.equal(state.aiProviders[0].apiKey, key);
      assert.equal(state.secretsMigrationFailed, true);
      assert.equal(state.secretsMigrated, false);
      assert.equal(statSync(file).mode & 0o777, 0o600);
      await run.shot("ai-page-no-keyring");
    } finally {
      await run.stop();
    }
  });
});
