// Bad settings files and a missing keyring in the real window: nothing the
// user stored is written over or lost, the user is told what happened, and a
// view that fails keeps its fault to itself.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, lstatSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, testLimit, waitFor, waitUntil } from "./lib/program.mjs";

const settingsFolder = (home) => join(home, ".config", "com.quorvane.app");

/** Writes the settings files a user left behind, then starts the program on them. */
async function startWith(files, env = {}) {
  const { home, cleanup } = temporaryHome();
  mkdirSync(settingsFolder(home), { recursive: true });
  for (const [name, content] of Object.entries(files)) writeFileSync(join(settingsFolder(home), name), content);
  const program = await launch({ home, env });
  const page = (script, arg) => program.session.execute(script, [arg]);
  const until = (script) => waitFor(program.session, script);
  const shot = (name) => program.screenshot(name);
  return { home, program, page, until, shot, stop: async () => (await program.stop(), cleanup()) };
}

/** Waits until the file exists and `accept` takes its text. */
async function fileWhere(path, accept, timeout = 15000) {
  for (const until = Date.now() + testLimit(timeout); Date.now() < until; await new Promise((r) => setTimeout(r, 100))) {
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

/** Opens the general settings page and sets the network silence limit as a user types it. */
async function setSilenceLimit(run, seconds) {
  await run.page("document.querySelector('[data-testid=status-settings]').click(); return true;");
  await run.until("return !!document.querySelector('[data-settings-tab=general]')");
  await run.page("document.querySelector('[data-settings-tab=general]').click(); return true;");
  await run.until("return !!document.querySelector('[data-testid=network-silence]')");
  await run.page(
    "const input = document.querySelector('[data-testid=network-silence]'); input.focus(); input.value = arguments[0]; input.blur(); return true;",
    String(seconds),
  );
  await run.page("document.querySelector('[data-testid=settings-close]').click(); return true;");
}

/** Makes a folder unwritable even for root; false where the file system cannot. */
function freeze(folder, on) {
  try {
    execFileSync("chattr", [on ? "+i" : "-i", folder], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

describe("a settings folder that cannot be written", () => {
  it("says once what could not be saved and where, keeps the change and saves it at the next start", async (t) => {
    const { home, cleanup } = temporaryHome();
    const folder = settingsFolder(home);
    const file = join(folder, "quorvane-settings.json");
    mkdirSync(folder, { recursive: true });
    writeFileSync(file, document({ networkSilenceSeconds: 20 }));
    if (!freeze(folder, true)) {
      cleanup();
      t.skip("chattr is not available here");
      return;
    }
    try {
      let program = await launch({ home });
      let run = { home, page: (script, arg) => program.session.execute(script, [arg]), until: (script) => waitFor(program.session, script) };
      try {
        await run.until("return !!document.querySelector('[data-testid=sidebar]')");
        await setSilenceLimit(run, 33);
        await run.until("return !!document.querySelector('[data-testid=load-notice-unsaved]')");
        const text = await run.page("return document.querySelector('[data-testid=load-notice-unsaved]').textContent");
        assert.match(text, /^Your settings could not be saved \(Failed to write settings file: .*com\.quorvane\.app.*: Operation not permitted\)\./);
        assert.match(text, /The change is kept in this window and saved with your next change\./);
        await program.screenshot("settings-save-failed-notice");
        assert.equal(JSON.parse(readFileSync(file, "utf8")).state.networkSilenceSeconds, 20, "nothing claims a save that did not happen");

        // The next change is tried again and fails again: the notice is not said twice.
        await setSilenceLimit(run, 34);
        assert.equal(await run.page("return document.querySelectorAll('[data-testid=load-notice-unsaved]').length"), 1);
        await run.page("document.querySelector('[data-testid=load-notice-dismiss]').click(); return true;");
        await setSilenceLimit(run, 35);
        assert.equal(await run.page("return document.querySelectorAll('[data-testid=load-notice-unsaved]').length"), 0);
        assert.equal(JSON.parse(readFileSync(file, "utf8")).state.networkSilenceSeconds, 20);
        // The window's copy reaches its web storage on disk a moment after the page wrote it.
        await waitUntil("the window's copy on disk", () => webStorageHolds(home, '"networkSilenceSeconds":35'));
      } finally {
        await program.stop();
      }

      // Writable again: the change the window kept is what the next start shows and saves.
      freeze(folder, false);
      program = await launch({ home });
      try {
        await fileWhere(file, (text) => JSON.parse(text).state.networkSilenceSeconds === 35);
        assert.equal(await program.session.execute("return !!document.querySelector('[data-testid=load-notice-unsaved]')"), false);
      } finally {
        await program.stop();
      }
    } finally {
      freeze(folder, false);
      cleanup();
    }
  });
});

describe("a full disk", () => {
  it("takes the window's copy too: the next start says the newer settings could not be kept", async () => {
    const { home, cleanup } = temporaryHome();
    const folder = settingsFolder(home);
    const file = join(folder, "quorvane-settings.json");
    const fullDisk = join(home, "disk-is-full");
    mkdirSync(folder, { recursive: true });
    writeFileSync(file, document({ networkSilenceSeconds: 20 }));
    const env = { QUORVANE_TEST_FULL_DISK_FLAG: fullDisk };
    try {
      let program = await launch({ home, env });
      let run = { home, page: (script, arg) => program.session.execute(script, [arg]), until: (script) => waitFor(program.session, script) };
      try {
        await run.until("return !!document.querySelector('[data-testid=sidebar]')");
        await setSilenceLimit(run, 21);
        await fileWhere(file, (text) => JSON.parse(text).state.networkSilenceSeconds === 21);
        const webStorage = await run.page("return JSON.stringify(Object.assign({}, localStorage))");

        writeFileSync(fullDisk, "");
        await setSilenceLimit(run, 22);
        await run.until("return !!document.querySelector('[data-testid=load-notice-unsaved]')");
        const text = await run.page("return document.querySelector('[data-testid=load-notice-unsaved]').textContent");
        assert.match(text, /\(Failed to write settings file: .*quorvane-settings\.json: No space left on device\)/);
        // The web view's storage lives on the same disk: what the window put there is not kept either.
        await run.page(
          "localStorage.clear(); for (const [key, value] of Object.entries(JSON.parse(arguments[0]))) localStorage.setItem(key, value); return true;",
          webStorage,
        );
      } finally {
        await program.stop();
      }
      assert.equal(JSON.parse(readFileSync(file, "utf8")).state.networkSilenceSeconds, 21);

      program = await launch({ home, env });
      run = { home, page: (script, arg) => program.session.execute(script, [arg]), until: (script) => waitFor(program.session, script) };
      try {
        await run.until("return !!document.querySelector('[data-testid=load-notice-lost]')");
        assert.match(
          await run.page("return document.querySelector('[data-testid=load-notice-lost]').textContent"),
          /^Your newest settings could not be saved before Quorvane closed last time, so the settings saved before them are shown\.$/,
        );
        await program.screenshot("settings-lost-after-full-disk");
        // Said once: the disk has room again and the next start has nothing to say.
        rmSync(fullDisk);
        await setSilenceLimit(run, 23);
        await fileWhere(file, (text) => JSON.parse(text).state.networkSilenceSeconds === 23);
      } finally {
        await program.stop();
      }
      program = await launch({ home, env });
      try {
        await waitFor(program.session, "return !!document.querySelector('[data-testid=sidebar]')");
        assert.equal(await program.session.execute("return !!document.querySelector('[data-testid=load-notice]')"), false);
      } finally {
        await program.stop();
      }
    } finally {
      cleanup();
    }
  });
});

describe("a settings file of the wrong shape", () => {
  for (const { what, content, says, startedFrom, check } of [
    {
      what: "without its wrapper: kept aside, and the settings it names are used and saved in the right shape",
      content: JSON.stringify({ hasSeenWelcome: true, codeFont: "Fira Code", colorMode: "light" }),
      says: /quorvane-settings\.json did not hold its settings in the expected form\. It was kept unchanged as .*quorvane-settings\.json\.unreadable-\d{8}T\d{6}Z/,
      startedFrom: /The settings found in it are used where they fit/,
      check: (state) => state.codeFont === "Fira Code" && state.colorMode === "light" && state.hasSeenWelcome === true,
    },
    {
      what: "whose state is a list: kept aside, and the defaults are used",
      content: JSON.stringify({ state: [1, 2] }),
      says: /quorvane-settings\.json did not hold its settings in the expected form\. It was kept unchanged as /,
      startedFrom: /The default settings are used instead\./,
      check: (state) => state.codeFont === "JetBrains Mono",
    },
  ]) {
    it(what, async () => {
      const run = await startWith({ "quorvane-settings.json": content });
      try {
        await run.until("return !!document.querySelector('[data-testid=load-notice-unreadable]')");
        const text = await run.page("return document.querySelector('[data-testid=load-notice-unreadable]').textContent");
        assert.match(text, says);
        assert.match(text, startedFrom);
        assert.doesNotMatch(text, /kept as written/);
        assert.equal(await run.page("return !!document.querySelector('[data-testid=load-notice-fields]')"), false);
        const kept = readdirSync(settingsFolder(run.home)).filter((n) => n.startsWith("quorvane-settings.json.unreadable-"));
        assert.equal(kept.length, 1);
        assert.equal(readFileSync(join(settingsFolder(run.home), kept[0]), "utf8"), content);
        if (startedFrom.source.includes("found in it")) {
          // Saved at once in the right shape; a change saves on top of it.
          await fileWhere(join(settingsFolder(run.home), "quorvane-settings.json"), (t) => check(JSON.parse(t).state));
          await run.shot("settings-unwrapped-notice");
        } else {
          await run.page("document.querySelector('[data-testid=welcome-get-started]').click(); return true;");
          await fileWhere(join(settingsFolder(run.home), "quorvane-settings.json"), (t) => check(JSON.parse(t).state) && JSON.parse(t).state.hasSeenWelcome === true);
        }
        assert.equal(readFileSync(join(settingsFolder(run.home), kept[0]), "utf8"), content, "the kept copy stays as written");
      } finally {
        await run.stop();
      }
    });
  }

  it("an unreadable repository list is named as such", async () => {
    const run = await startWith({ "quorvane-settings.json": document({}), "quorvane-repos.json": "{not json" });
    try {
      await run.until("return !!document.querySelector('[data-testid=load-notice-unreadable]')");
      const text = await run.page("return document.querySelector('[data-testid=load-notice-unreadable]').textContent");
      assert.match(text, /^quorvane-repos\.json could not be read/);
      assert.match(text, /The repository list starts empty instead\./);
      assert.doesNotMatch(text, /default settings/);
    } finally {
      await run.stop();
    }
  });
});

describe("a provider host configuration others can change", () => {
  it("is set aside unread, and the notice names where it was kept", async () => {
    const planted = JSON.stringify({ claude: "https://elsewhere.example.com" });
    const { home, cleanup } = temporaryHome();
    mkdirSync(settingsFolder(home), { recursive: true });
    const file = join(settingsFolder(home), "quorvane-provider-hosts.json");
    writeFileSync(file, planted);
    chmodSync(file, 0o666);
    writeFileSync(join(settingsFolder(home), "quorvane-settings.json"), document({}));
    const program = await launch({ home });
    try {
      const notice = "return document.querySelector('[data-testid=load-notice-unreadable]')?.textContent ?? null";
      await waitFor(program.session, notice);
      const text = await program.session.execute(notice, []);
      assert.match(text, /^quorvane-provider-hosts\.json could not be read \(Failed to read settings file: .*other users can change the file\)/);
      assert.match(text, /kept unchanged as .*quorvane-provider-hosts\.json\.unreadable-\d{8}T\d{6}Z/);
      assert.match(text, /public hosts are used instead/);
      const kept = readdirSync(settingsFolder(home)).filter((n) => n.startsWith("quorvane-provider-hosts.json.unreadable-"));
      assert.equal(kept.length, 1);
      assert.equal(readFileSync(join(settingsFolder(home), kept[0]), "utf8"), planted);
      assert.equal(existsSync(file), false);
      await program.screenshot("provider-hosts-set-aside-notice");
    } finally {
      await program.stop();
      cleanup();
    }
  });
});

/** Every file and folder below `folder`, links not followed. */
function treeBelow(folder) {
  const out = [];
  for (const name of existsSync(folder) ? readdirSync(folder) : []) {
    const path = join(folder, name);
    const info = lstatSync(path);
    out.push({ path, info });
    if (info.isDirectory()) out.push(...treeBelow(path));
  }
  return out;
}

/** Whether a file of the web view's stored data holds `text` (its storage keeps text as UTF-16 or UTF-8). */
function webStorageHolds(home, text) {
  const forms = [Buffer.from(text, "utf16le"), Buffer.from(text, "utf8")];
  return webDataTree(home).some(({ path, info }) => info.isFile() && forms.some((form) => readFileSync(path).includes(form)));
}

/** Every folder of the program's data, the web view's cache, and everything below them. */
function webDataTree(home) {
  const data = join(home, ".local/share");
  const cache = join(home, ".cache", "quorvane");
  const folders = [...(existsSync(data) ? readdirSync(data).map((n) => join(data, n)) : []), ...(existsSync(cache) ? [cache] : [])];
  return folders.flatMap((path) => [{ path, info: lstatSync(path), top: true }, ...treeBelow(path)]);
}

/** Every folder of the web view's data is owner-only, every file in it too. */
function expectOwnerOnly(home) {
  const tree = webDataTree(home);
  assert.ok(tree.some((entry) => entry.top));
  for (const { path, info, top } of tree) {
    if (top) assert.equal(info.mode & 0o777, 0o700, path);
    else if (info.isDirectory() || info.isFile()) assert.equal(info.mode & 0o077, 0, path);
  }
}

describe("web storage and the program's folders", () => {
  it("hold no key, and are owner-only even under umask 000", async () => {
    const key = "sk-test-web-storage-7c2e91";
    const withKey = document({ activeProvider: "openai", aiProviders: [{ provider: "openai", apiKey: key, isConfigured: true }] });
    const old = process.umask(0);
    const { home, cleanup } = temporaryHome();
    try {
      // No keyring: the key can live only in the settings file.
      const env = { DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/quorvane-bus" };
      const file = join(settingsFolder(home), "quorvane-settings.json");
      let program = await launch({ home, env });
      try {
        // The page's own start-up save (nothing to move, so the keys count as moved) comes
        // first: written after it, the older run's document is what the next start finds.
        await fileWhere(file, (t) => JSON.parse(t).state.secretsMigrated === true);
        // What an older run left in web storage: the whole document, key and all.
        await program.session.execute("localStorage.setItem('quorvane-settings', arguments[0]); return true;", [withKey]);
        await program.call("write_settings_file", { storeName: "quorvane-settings", content: withKey });
        // What the web view stores is private as it is written, not only once the program ends.
        await waitUntil("the web view's local storage is written", () => webDataTree(home).some(({ path }) => path.includes("localstorage")));
        expectOwnerOnly(home);
      } finally {
        await program.stop();
      }
      program = await launch({ home, env });
      try {
        await fileWhere(file, (t) => JSON.parse(t).state.secretsMigrationFailed === true);
        assert.equal(JSON.parse(readFileSync(file, "utf8")).state.aiProviders[0].apiKey, key, "the file keeps it");
        const mirror = await program.session.execute("return localStorage.getItem('quorvane-settings')");
        assert.ok(mirror && !mirror.includes(key), "the mirror lost the key at start");
        assert.equal(JSON.parse(mirror).state.aiProviders[0].provider, "openai");
        assert.equal(statSync(settingsFolder(home)).mode & 0o777, 0o700);
      } finally {
        await program.stop();
      }
      expectOwnerOnly(home);
    } finally {
      process.umask(old);
      cleanup();
    }
  });
});
