// A hand-edited settings file with a field of the wrong shape: through the real
// settings store and its files, each field takes its default, every other field
// loads as written, the user is told which field, and the next save keeps the rest.
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { useLoadNotices } from "./loadNotices";
import { defaultSettings, SETTINGS_STORE_NAME, useSettingsStore, type SettingsFields } from "./settingsStore";
import { settingsBackend } from "./testing/settingsBackend";
import { resetLoadNotices, resetSettingsStorage } from "./testing/freshSettings";

const flush = () => new Promise((r) => setTimeout(r, 0));

/** A value of another type than the field's default (a list for a text, null for a list, and so on). */
function wrongValueFor(value: unknown): unknown {
  if (Array.isArray(value)) return "oops";
  if (value === null) return 5;
  switch (typeof value) {
    case "string": return 5;
    case "number": return "wide";
    case "boolean": return "yes";
    default: return null;
  }
}

async function load(state: Record<string, unknown>) {
  resetSettingsStorage();
  resetLoadNotices();
  localStorage.clear();
  useSettingsStore.setState(defaultSettings());
  const backend = settingsBackend(invokeMock, {
    [SETTINGS_STORE_NAME]: JSON.stringify({ state, version: 2 }),
  });
  await useSettingsStore.persist.rehydrate();
  await flush();
  return backend;
}

beforeEach(() => localStorage.clear());

const defaults = defaultSettings();
const fields = Object.keys(defaults) as (keyof SettingsFields)[];
/** Values the user set by hand, kept whatever else is wrong. */
const written = { codeFont: "Fira Code", globalIgnoreRules: ["*.lock"], sidebarWidth: 300 } as const;

describe("every top-level field of the wrong type", () => {
  it.each(fields.map((field) => [field, wrongValueFor(defaults[field])] as const))(
    "%s = %j takes its default and keeps the rest",
    async (field, wrong) => {
      const kept = Object.fromEntries(Object.entries(written).filter(([name]) => name !== field));
      const backend = await load({ ...kept, [field]: wrong });
      const state = useSettingsStore.getState();
      expect(state[field]).toEqual(defaults[field]);
      expect(state).toMatchObject(kept);
      expect(useLoadNotices.getState().ignoredFields).toEqual([field]);

      useSettingsStore.setState({});
      await flush();
      const saved = backend.documents(SETTINGS_STORE_NAME).at(-1)!.state;
      expect(saved[field]).toEqual(defaults[field]);
      expect(saved).toMatchObject(kept);
    },
  );
});

describe("the cases users met, and shapes inside lists and maps", () => {
  it.each([
    ["customReviewProfiles", null],
    ["aiProviders", "oops"],
    ["providerModels", null],
    ["globalIgnoreRules", 5],
    ["customThemeColors", { background: "#123456" }],
    ["colorMode", "purple"],
    ["expandUnchangedLines", Number.NaN],
  ])("%s = %j is ignored", async (field, wrong) => {
    await load({ [field]: wrong, codeFont: "Fira Code" });
    expect(useSettingsStore.getState()[field as keyof SettingsFields]).toEqual(defaults[field as keyof SettingsFields]);
    expect(useSettingsStore.getState().codeFont).toBe("Fira Code");
    expect(useLoadNotices.getState().ignoredFields).toEqual([field]);
  });

  it("drops only the entries of the wrong shape from a list or map, and names the field", async () => {
    await load({
      aiProviders: [{ provider: "openai", isConfigured: true }, "oops", { provider: 7 }],
      providerModels: { claude: "claude-opus-4-6", openai: null },
      customReviewProfiles: [{ id: "mine", name: "Mine", description: "", aiInstructions: "x", isBuiltIn: false, isEnabled: true }, null],
    });
    const state = useSettingsStore.getState();
    expect(state.aiProviders).toEqual([{ provider: "openai", isConfigured: true }]);
    expect(state.providerModels).toEqual({ claude: "claude-opus-4-6" });
    expect(state.customReviewProfiles.map((p) => p.id)).toEqual(["mine"]);
    expect(useLoadNotices.getState().ignoredFields).toEqual(["aiProviders", "providerModels", "customReviewProfiles"]);
  });

  it("keeps well-formed files silent, unknown fields included, and limits sizes without a notice", async () => {
    await load({ ...written, someFutureField: { a: 1 }, sidebarWidth: 1000, defaultProvider: null });
    expect(useSettingsStore.getState()).toMatchObject({ ...written, sidebarWidth: 400, defaultProvider: null });
    expect((useSettingsStore.getState() as unknown as Record<string, unknown>).someFutureField).toEqual({ a: 1 });
    expect(useLoadNotices.getState().ignoredFields).toEqual([]);
  });

  it.each([
    { what: "a state that is text", text: JSON.stringify({ state: "oops", version: 2 }) },
    { what: "a state that is a list", text: JSON.stringify({ state: [1, 2] }) },
  ])("$what: the file is kept aside unchanged, the defaults load and the notice says so", async ({ text }) => {
    resetSettingsStorage();
    resetLoadNotices();
    localStorage.clear();
    useSettingsStore.setState(defaultSettings());
    const backend = settingsBackend(invokeMock, { [SETTINGS_STORE_NAME]: text });
    await useSettingsStore.persist.rehydrate();
    await flush();
    expect(useSettingsStore.getState().codeFont).toBe(defaults.codeFont);
    expect(Object.values(backend.kept)).toEqual([text]);
    expect(useLoadNotices.getState().ignoredFields).toEqual([]);
    expect(useLoadNotices.getState().unreadable).toMatchObject([{ shape: "stateNotObject", startedFrom: "defaults" }]);
    // What is saved now is a new file; the kept one is as the user wrote it.
    useSettingsStore.getState().setCodeFont("Hack");
    await flush();
    expect(JSON.parse(backend.files[SETTINGS_STORE_NAME]!).state.codeFont).toBe("Hack");
    expect(Object.values(backend.kept)).toEqual([text]);
  });

  it("a file without its wrapper is kept aside, its fields are used and saved again in the right shape", async () => {
    resetSettingsStorage();
    resetLoadNotices();
    localStorage.clear();
    useSettingsStore.setState(defaultSettings());
    const text = JSON.stringify({ hasSeenWelcome: true, codeFont: "Fira Code", colorMode: "light", sidebarWidth: "wide" });
    const backend = settingsBackend(invokeMock, { [SETTINGS_STORE_NAME]: text });
    await useSettingsStore.persist.rehydrate();
    await flush();
    expect(useSettingsStore.getState()).toMatchObject({ hasSeenWelcome: true, codeFont: "Fira Code", colorMode: "light", sidebarWidth: 240 });
    expect(Object.values(backend.kept)).toEqual([text]);
    expect(useLoadNotices.getState().unreadable).toMatchObject([{ shape: "unwrapped", startedFrom: "fields" }]);
    expect(useLoadNotices.getState().ignoredFields).toEqual(["sidebarWidth"]);
    const saved = JSON.parse(backend.files[SETTINGS_STORE_NAME]!);
    expect(saved.version).toBe(2);
    expect(saved.state).toMatchObject({ hasSeenWelcome: true, codeFont: "Fira Code", colorMode: "light" });
  });
});
