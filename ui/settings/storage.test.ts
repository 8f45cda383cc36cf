import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { createSettingsStorage, queueSettingsWrite, settingsFileAdapter, takeSkippedSave } from "./storage";
import { useLoadNotices } from "./loadNotices";
import "../i18n";
import { resetLoadNotices, resetSettingsStorage } from "./testing/freshSettings";

/** A back-end with settings files in memory; writes can be held to show overlap. */
function fakeBackend(files: Record<string, string | null> = {}) {
  const writes: string[] = [];
  let hold: Promise<void> | null = null;
  let failNext = false;
  const kept: Record<string, string> = {};
  let setAsideFails = false;
  /** The back-end's mark of a write that failed with none after it that succeeded. */
  let failedAt: number | null = null;
  const closeWarnings: string[] = [];
  invokeMock.mockImplementation(async (cmd: string, args: { storeName: string; content?: string; mirroredAt?: number }) => {
    if (cmd === "read_settings_file") {
      if (files.__fail__ !== undefined) throw "Failed to read settings";
      const text = files[args.storeName] ?? null;
      // What the back-end says of a file that is not UTF-8.
      if (text?.includes("\uFFFD")) throw "Failed to read settings file: the file is not valid UTF-8";
      return text;
    }
    if (cmd === "set_aside_settings_file") {
      if (setAsideFails) throw "Failed to keep the unreadable settings file: Permission denied";
      const keptAs = `/config/${args.storeName}.json.unreadable-20261216T010500Z`;
      kept[keptAs] = files[args.storeName]!;
      delete files[args.storeName];
      return keptAs;
    }
    if (cmd === "write_settings_file") {
      writes.push(args.content!);
      if (hold) await hold;
      if (failNext) {
        failNext = false;
        // As the back-end marks it: with the moment the page's copy took the text, when it has one.
        failedAt = args.mirroredAt ?? Date.now();
        throw "Failed to write settings";
      }
      failedAt = null;
      files[args.storeName] = args.content === "" ? null : args.content!;
      return null;
    }
    if (cmd === "take_unsaved_settings_write") {
      const at = failedAt;
      failedAt = null;
      return at;
    }
    if (cmd === "plugin:window|set_close_warning") {
      closeWarnings.push((args as { message?: string }).message ?? "");
      return null;
    }
    throw `unknown command ${cmd}`;
  });
  return {
    files,
    writes,
    kept,
    closeWarnings,
    failSetAside() {
      setAsideFails = true;
    },
    holdWrites() {
      let release!: () => void;
      hold = new Promise((r) => (release = r));
      return () => {
        hold = null;
        release();
      };
    },
    failNextWrite() {
      failNext = true;
    },
  };
}

beforeEach(() => {
  resetSettingsStorage();
  invokeMock.mockReset();
  localStorage.clear();
});

describe("loading a store's text", () => {
  it.each([
    { name: "file present, mirror different: the file wins, mirror untouched", file: "F", mirror: "M", result: "F", writes: [], mirrorAfter: "M" },
    { name: "file absent, mirror present: copied into the file once", file: null, mirror: "M", result: "M", writes: ["M"], mirrorAfter: "M" },
    { name: "first start: nothing anywhere", file: null, mirror: null, result: null, writes: [], mirrorAfter: null },
  ])("$name", async ({ file, mirror, result, writes, mirrorAfter }) => {
    const backend = fakeBackend({ s: file });
    if (mirror !== null) localStorage.setItem("s", mirror);
    expect(await settingsFileAdapter.getItem("s")).toBe(result);
    expect(backend.writes).toEqual(writes);
    expect(localStorage.getItem("s")).toBe(mirrorAfter);
  });

  it("falls back to the mirror without copying when the back-end fails", async () => {
    const backend = fakeBackend({ __fail__: "yes" });
    localStorage.setItem("s", "M");
    expect(await settingsFileAdapter.getItem("s")).toBe("M");
    localStorage.clear();
    expect(await settingsFileAdapter.getItem("s")).toBeNull();
    expect(backend.writes).toEqual([]);
  });

  it("ignores a failed one-time copy", async () => {
    const backend = fakeBackend({});
    backend.failNextWrite();
    localStorage.setItem("s", "M");
    expect(await settingsFileAdapter.getItem("s")).toBe("M");
  });
});

describe("an unreadable settings file", () => {
  const good = JSON.stringify({ state: { fontSize: "large" }, version: 2 });
  beforeEach(resetLoadNotices);

  it.each([
    { what: "not JSON", file: "{not json", reason: /JSON|Expected|Unexpected/ },
    { what: "JSON that is no document", file: "[1, 2]", reason: /does not hold a settings document/ },
    { what: "not UTF-8", file: '{"state":{"codeFont":"caf\uFFFD"}}', reason: /not valid UTF-8/ },
  ])("$what: is kept aside unchanged, the mirror loads and is copied into a new file", async ({ file, reason }) => {
    const backend = fakeBackend({ s: file });
    localStorage.setItem("s", good);
    expect(await createSettingsStorage().getItem("s")).toEqual({ state: { fontSize: "large" }, version: 2 });
    expect(Object.values(backend.kept)).toEqual([file]);
    expect(backend.files.s).toBe(good);
    const [notice] = useLoadNotices.getState().unreadable;
    expect(notice).toMatchObject({ storeName: "s", keptAs: "/config/s.json.unreadable-20261216T010500Z", startedFrom: "mirror" });
    expect(notice.reason).toMatch(reason);
  });

  it("without a usable mirror starts from the defaults and says so", async () => {
    const backend = fakeBackend({ s: "{not json" });
    localStorage.setItem("s", "also broken");
    expect(await createSettingsStorage().getItem("s")).toBeNull();
    expect(Object.values(backend.kept)).toEqual(["{not json"]);
    expect(backend.writes).toEqual([]);
    expect(useLoadNotices.getState().unreadable[0].startedFrom).toBe("defaults");
  });

  it("that cannot be moved aside is never written over, not even by later saves", async () => {
    const backend = fakeBackend({ s: "{not json" });
    backend.failSetAside();
    const storage = createSettingsStorage();
    expect(await storage.getItem("s")).toBeNull();
    await storage.setItem("s", { state: { fontSize: "small" }, version: 2 });
    expect(backend.writes).toEqual([]);
    expect(backend.files.s).toBe("{not json");
    expect(localStorage.getItem("s")).toContain("small");
    expect(useLoadNotices.getState().unreadable[0]).toMatchObject({ keptAs: null, startedFrom: "defaults" });
  });

  it("a back-end that cannot be reached moves nothing aside", async () => {
    const backend = fakeBackend({ __fail__: "yes", s: "{not json" });
    localStorage.setItem("s", good);
    expect(await createSettingsStorage().getItem("s")).toEqual({ state: { fontSize: "large" }, version: 2 });
    expect(backend.kept).toEqual({});
    expect(useLoadNotices.getState().unreadable).toEqual([]);
  });
});

describe("saving", () => {
  it("writes the mirror at once and the file through the queue", async () => {
    const backend = fakeBackend({});
    await settingsFileAdapter.getItem("s");
    await settingsFileAdapter.setItem("s", "one");
    expect(localStorage.getItem("s")).toBe("one");
    expect(backend.files.s).toBe("one");
  });

  it("collapses saves made during a write into the newest text", async () => {
    const backend = fakeBackend({});
    await settingsFileAdapter.getItem("s");
    const release = backend.holdWrites();
    const saves = Array.from({ length: 10 }, (_, i) => settingsFileAdapter.setItem("s", `text ${i + 1}`));
    expect(localStorage.getItem("s")).toBe("text 10");
    release();
    await Promise.all(saves);
    expect(backend.writes).toEqual(["text 1", "text 10"]);
    expect(backend.files.s).toBe("text 10");
  });

  it("keeps one writer per store; two stores write independently", async () => {
    const backend = fakeBackend({});
    const release = backend.holdWrites();
    const a = queueSettingsWrite("a", "a1");
    const b = queueSettingsWrite("b", "b1");
    expect(queueSettingsWrite("a", "a2")).toBe(a);
    release();
    await Promise.all([a, b]);
    expect(backend.files).toMatchObject({ a: "a2", b: "b1" });
  });

  it("a failed write is followed by a successful one", async () => {
    const backend = fakeBackend({});
    await settingsFileAdapter.getItem("s");
    backend.failNextWrite();
    await settingsFileAdapter.setItem("s", "first");
    expect(backend.files.s).toBeUndefined();
    await settingsFileAdapter.setItem("s", "second");
    expect(backend.files.s).toBe("second");
  });

  it("writes the same text again only after a write of it failed", async () => {
    const backend = fakeBackend({});
    await settingsFileAdapter.getItem("s");
    await settingsFileAdapter.setItem("s", "one");
    await settingsFileAdapter.setItem("s", "one");
    expect(backend.writes).toEqual(["one"]);
    await settingsFileAdapter.setItem("s", "two");
    await settingsFileAdapter.setItem("s", "one");
    expect(backend.writes).toEqual(["one", "two", "one"]);

    backend.failNextWrite();
    await settingsFileAdapter.setItem("s", "three");
    await settingsFileAdapter.setItem("s", "three");
    expect(backend.writes).toEqual(["one", "two", "one", "three", "three"]);
    expect(backend.files.s).toBe("three");
    expect(localStorage.getItem("s:unsaved")).toBeNull();
  });

  it("a save while a write runs is written, even when it is the text written before", async () => {
    const backend = fakeBackend({});
    await settingsFileAdapter.getItem("s");
    await settingsFileAdapter.setItem("s", "one");
    const release = backend.holdWrites();
    const saves = [settingsFileAdapter.setItem("s", "two"), settingsFileAdapter.setItem("s", "one")];
    release();
    await Promise.all(saves);
    expect(backend.writes).toEqual(["one", "two", "one"]);
    expect(backend.files.s).toBe("one");
  });

  it("does not overwrite the file or the mirror before the store's document was read", async () => {
    const backend = fakeBackend({ s: "stored" });
    localStorage.setItem("s", "stored");
    await settingsFileAdapter.setItem("s", "defaults");
    expect(backend.writes).toEqual([]);
    expect(localStorage.getItem("s")).toBe("stored");
    expect(takeSkippedSave("s")).toBe(true);
    expect(takeSkippedSave("s")).toBe(false);
    expect(await settingsFileAdapter.getItem("s")).toBe("stored");
  });

  it("removing empties the file and drops the mirror", async () => {
    const backend = fakeBackend({ s: "x" });
    localStorage.setItem("s", "x");
    await settingsFileAdapter.removeItem("s");
    expect(backend.writes).toEqual([""]);
    expect(localStorage.getItem("s")).toBeNull();
    expect(await settingsFileAdapter.getItem("s")).toBeNull();
  });
});

describe("a write that fails", () => {
  beforeEach(resetLoadNotices);
  const doc = (codeFont: string) => JSON.stringify({ state: { codeFont }, version: 2 });

  it("is said once, naming the failure, kept in the mirror as unsaved and written with the next change", async () => {
    const backend = fakeBackend({ s: doc("old") });
    const storage = createSettingsStorage<{ codeFont: string }>();
    await storage.getItem("s");
    backend.failNextWrite();
    await storage.setItem("s", { state: { codeFont: "first" }, version: 2 });
    expect(backend.files.s).toBe(doc("old"));
    expect(useLoadNotices.getState().unsaved).toEqual([{ storeName: "s", reason: "Failed to write settings" }]);
    expect(Number(localStorage.getItem("s:unsaved"))).toBeGreaterThan(0);
    expect(localStorage.getItem("s")).toBe(doc("first"));
    expect(backend.closeWarnings).toEqual([expect.stringMatching(/lost/)]);

    // Dismissed, then failing again: not said a second time.
    useLoadNotices.getState().dismiss();
    backend.failNextWrite();
    await storage.setItem("s", { state: { codeFont: "second" }, version: 2 });
    expect(useLoadNotices.getState().unsaved).toEqual([]);

    await storage.setItem("s", { state: { codeFont: "third" }, version: 2 });
    expect(backend.files.s).toBe(doc("third"));
    expect(localStorage.getItem("s:unsaved")).toBeNull();
    expect(backend.closeWarnings).toEqual([expect.stringMatching(/lost/), ""]);
  });

  it("asks before the window closes while any store is unsaved", async () => {
    const backend = fakeBackend({ a: doc("old"), b: doc("old") });
    const storage = createSettingsStorage<{ codeFont: string }>();
    await storage.getItem("a");
    await storage.getItem("b");
    backend.failNextWrite();
    await storage.setItem("a", { state: { codeFont: "a1" }, version: 2 });
    backend.failNextWrite();
    await storage.setItem("b", { state: { codeFont: "b1" }, version: 2 });
    await storage.setItem("a", { state: { codeFont: "a2" }, version: 2 });
    expect(backend.closeWarnings).toHaveLength(1);
    await storage.setItem("b", { state: { codeFont: "b2" }, version: 2 });
    expect(backend.closeWarnings).toEqual([expect.any(String), ""]);
  });

  it("a restart after the mirror was lost with the write says the newer text could not be kept, once", async () => {
    const backend = fakeBackend({ s: doc("saved") });
    let storage = createSettingsStorage<{ codeFont: string }>();
    await storage.getItem("s");
    await storage.setItem("s", { state: { codeFont: "saved" }, version: 2 });
    const webStorageBefore = { ...localStorage };
    backend.failNextWrite();
    await storage.setItem("s", { state: { codeFont: "typed" }, version: 2 });
    // The disk was full: web storage could not keep what this window put in it either.
    localStorage.clear();
    for (const [key, value] of Object.entries(webStorageBefore)) localStorage.setItem(key, value as string);

    resetSettingsStorage();
    resetLoadNotices();
    storage = createSettingsStorage<{ codeFont: string }>();
    expect(await storage.getItem("s")).toEqual({ state: { codeFont: "saved" }, version: 2 });
    expect(useLoadNotices.getState().lost).toEqual(["s"]);

    resetSettingsStorage();
    resetLoadNotices();
    await createSettingsStorage<{ codeFont: string }>().getItem("s");
    expect(useLoadNotices.getState().lost).toEqual([]);
  });

  it("a restart after the window ended before marking its copy unsaved loads that copy and says nothing was lost", async () => {
    for (const earlierFailure of [false, true]) {
      localStorage.clear();
      resetSettingsStorage();
      resetLoadNotices();
      const backend = fakeBackend({ s: doc("saved") });
      let storage = createSettingsStorage<{ codeFont: string }>();
      await storage.getItem("s");
      if (earlierFailure) {
        backend.failNextWrite();
        await storage.setItem("s", { state: { codeFont: "first try" }, version: 2 });
      }
      const markBefore = localStorage.getItem("s:unsaved");
      backend.failNextWrite();
      await storage.setItem("s", { state: { codeFont: "typed" }, version: 2 });
      // The copy took the text and the write failed, but the window ended before the failure's mark was kept.
      if (markBefore === null) localStorage.removeItem("s:unsaved");
      else localStorage.setItem("s:unsaved", markBefore);

      resetSettingsStorage();
      resetLoadNotices();
      storage = createSettingsStorage<{ codeFont: string }>();
      expect(await storage.getItem("s"), `earlier failure: ${earlierFailure}`).toEqual({ state: { codeFont: "typed" }, version: 2 });
      expect(useLoadNotices.getState().lost).toEqual([]);
      expect(backend.files.s).toBe(doc("typed"));
    }
  });

  it("survives a restart: the unsaved mirror wins over the older file and is written to it", async () => {
    const backend = fakeBackend({ s: doc("old") });
    let storage = createSettingsStorage<{ codeFont: string }>();
    await storage.getItem("s");
    backend.failNextWrite();
    await storage.setItem("s", { state: { codeFont: "typed" }, version: 2 });

    resetSettingsStorage();
    storage = createSettingsStorage<{ codeFont: string }>();
    expect(await storage.getItem("s")).toEqual({ state: { codeFont: "typed" }, version: 2 });
    expect(useLoadNotices.getState().lost).toEqual([]);
    expect(backend.files.s).toBe(doc("typed"));
    expect(localStorage.getItem("s:unsaved")).toBeNull();

    // Without the mark the file wins again.
    localStorage.setItem("s", doc("mirror"));
    resetSettingsStorage();
    expect(await createSettingsStorage<{ codeFont: string }>().getItem("s")).toEqual({ state: { codeFont: "typed" }, version: 2 });
  });
});

describe("what web storage holds", () => {
  const stripKeys = (d: { state: { key?: string; font: string } }) => ({ ...d, state: { font: d.state.font } });
  const options = {
    mirrorForm: stripKeys as never,
    withFileSecrets: ((mirror: { state: object }, file: { state: { key?: string } } | null) => ({
      ...mirror,
      state: { ...mirror.state, key: file?.state.key },
    })) as never,
  };

  it("is the mirror form: a key goes to the file only, and an older mirror's copy is removed at start", async () => {
    const withKey = JSON.stringify({ state: { key: "sk-1", font: "a" }, version: 2 });
    const backend = fakeBackend({ s: withKey });
    localStorage.setItem("s", withKey);
    const storage = createSettingsStorage<{ key?: string; font: string }>(options);
    await storage.getItem("s");
    expect(localStorage.getItem("s")).not.toContain("sk-1");
    await storage.setItem("s", { state: { key: "sk-2", font: "b" }, version: 2 });
    expect(backend.files.s).toContain("sk-2");
    expect(localStorage.getItem("s")).toBe(JSON.stringify({ state: { font: "b" }, version: 2 }));
  });

  it("an unsaved mirror loads with the key the file holds", async () => {
    const backend = fakeBackend({ s: JSON.stringify({ state: { key: "sk-1", font: "a" }, version: 2 }) });
    let storage = createSettingsStorage<{ key?: string; font: string }>(options);
    await storage.getItem("s");
    backend.failNextWrite();
    await storage.setItem("s", { state: { key: "sk-1", font: "b" }, version: 2 });
    resetSettingsStorage();
    storage = createSettingsStorage<{ key?: string; font: string }>(options);
    expect(await storage.getItem("s")).toEqual({ state: { font: "b", key: "sk-1" }, version: 2 });
  });
});

describe("two windows writing one store", () => {
  /** A back-end that honours `replaces` as the real one does. */
  function sharedBackend(files: Record<string, string | null>) {
    invokeMock.mockImplementation(async (cmd: string, args: { storeName: string; content?: string; replaces?: string }) => {
      if (cmd === "read_settings_file") return files[args.storeName] ?? null;
      if (cmd === "write_settings_file") {
        if (args.replaces !== undefined && (files[args.storeName] ?? "") !== args.replaces)
          throw "The settings file was changed meanwhile";
        files[args.storeName] = args.content!;
        return null;
      }
      throw `unknown command ${cmd}`;
    });
    return files;
  }
  const repos = (...ids: string[]) => ({ state: { repositories: ids.map((id) => ({ id })), lastOpenedRepoPath: ids.at(-1) ?? null }, version: 0 });

  it("keeps the other window's additions and removals and this window's own", async () => {
    const files = sharedBackend({ r: JSON.stringify(repos("a", "b")) });
    const storage = createSettingsStorage<{ repositories: { id: string }[] }>({ keyedLists: { repositories: "id" } });
    await storage.getItem("r");
    // The other window added "c" and removed "a" since this one loaded.
    files.r = JSON.stringify(repos("b", "c"));
    await storage.setItem("r", repos("a", "b", "d") as never);
    expect(JSON.parse(files.r!).state.repositories).toEqual([{ id: "b" }, { id: "c" }, { id: "d" }]);
    expect(JSON.parse(files.r!).state.lastOpenedRepoPath).toBe("d");
    // The next write measures this window's changes from its own list, so "c" stays.
    await storage.setItem("r", repos("b", "d", "e") as never);
    expect(JSON.parse(files.r!).state.repositories).toEqual([{ id: "b" }, { id: "c" }, { id: "d" }, { id: "e" }]);
  });

  it("merges maps key by key: another window's draft is kept beside this one's", async () => {
    const drafts = (d: Record<string, string>) => ({ state: { drafts: d }, version: 0 });
    const files = sharedBackend({});
    const storage = createSettingsStorage<{ drafts: Record<string, string> }>();
    await storage.getItem("d");
    files.d = JSON.stringify(drafts({ "/b": "theirs" }));
    await storage.setItem("d", drafts({ "/a": "mine" }) as never);
    expect(JSON.parse(files.d!).state.drafts).toEqual({ "/b": "theirs", "/a": "mine" });
  });
});

describe("a file hand-edited while the window runs", () => {
  /** The real back-end's `replaces` check, set-aside and reads, over files in memory. */
  function editedBackend(files: Record<string, string | null>, { setAsideFails = false } = {}) {
    const kept: Record<string, string | null> = {};
    invokeMock.mockImplementation(async (cmd: string, args: { storeName: string; content?: string; replaces?: string }) => {
      if (cmd === "read_settings_file") {
        const text = files[args.storeName] ?? null;
        if (text?.includes("\uFFFD")) throw "Failed to read settings file: the file is not valid UTF-8";
        return text;
      }
      if (cmd === "set_aside_settings_file") {
        if (setAsideFails) throw "Failed to keep the unreadable settings file: Permission denied";
        const keptAs = `/config/${args.storeName}.json.unreadable-20261216T010500Z`;
        kept[keptAs] = files[args.storeName] ?? null;
        files[args.storeName] = null;
        return keptAs;
      }
      if (cmd === "write_settings_file") {
        if (args.replaces !== undefined && (files[args.storeName] ?? "") !== args.replaces)
          throw "The settings file was changed meanwhile";
        files[args.storeName] = args.content!;
        return null;
      }
      throw `unknown command ${cmd}`;
    });
    return kept;
  }
  const doc = (state: Record<string, unknown>) => ({ state, version: 0 });

  for (const [what, edit] of [
    ["into broken JSON", '{"state": {"codeFont": "Fira'],
    ["into a document of the wrong shape", '{"state": [1, 2]}'],
    ["into text that is not UTF-8", "{\uFFFD}"],
  ] as const) {
    it(`${what} is kept aside with the start's notice before the next change is written`, async () => {
      resetLoadNotices();
      const files: Record<string, string | null> = { s: JSON.stringify(doc({ codeFont: "A" })) };
      const kept = editedBackend(files);
      const storage = createSettingsStorage<Record<string, unknown>>();
      await storage.getItem("s");
      files.s = edit;
      await storage.setItem("s", doc({ codeFont: "B" }) as never);
      expect(Object.values(kept)).toEqual([edit]);
      expect(JSON.parse(files.s!).state.codeFont).toBe("B");
      const [notice] = useLoadNotices.getState().unreadable;
      expect(notice).toMatchObject({ storeName: "s", keptAs: "/config/s.json.unreadable-20261216T010500Z" });
      expect(notice.reason).not.toBe("");
      expect(useLoadNotices.getState().unsaved).toEqual([]);
    });
  }

  it("that cannot be moved aside is left as the user wrote it, and the change is said to be unsaved", async () => {
    resetLoadNotices();
    const files: Record<string, string | null> = { s: JSON.stringify(doc({ codeFont: "A" })) };
    editedBackend(files, { setAsideFails: true });
    const storage = createSettingsStorage<Record<string, unknown>>();
    await storage.getItem("s");
    files.s = "{broken";
    await storage.setItem("s", doc({ codeFont: "B" }) as never);
    await storage.setItem("s", doc({ codeFont: "C" }) as never);
    expect(files.s).toBe("{broken");
    expect(useLoadNotices.getState().unreadable).toMatchObject([{ storeName: "s", keptAs: null }]);
    expect(useLoadNotices.getState().unsaved).toMatchObject([{ storeName: "s" }]);
  });
});
