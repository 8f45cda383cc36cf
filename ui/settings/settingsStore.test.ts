import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import i18n from "../i18n";
import { defaultSettings, SETTINGS_STORE_NAME, useSettingsStore } from "./settingsStore";
import { noteKeyInKeychain } from "./keychainCopies";
import { setSystemDark, settingsBackend } from "./testing/settingsBackend";
import { resetKeychainCopies, resetSettingsStorage } from "./testing/freshSettings";

const store = () => useSettingsStore.getState();
const flush = () => new Promise((r) => setTimeout(r, 0));

async function loadFrom(document: unknown) {
  resetSettingsStorage();
  localStorage.clear();
  const backend = settingsBackend(invokeMock, {
    [SETTINGS_STORE_NAME]: document === null ? null : JSON.stringify(document),
  });
  await useSettingsStore.persist.rehydrate();
  await flush();
  return backend;
}

beforeEach(async () => {
  localStorage.clear();
  resetKeychainCopies();
  await loadFrom(null);
  useSettingsStore.setState(defaultSettings());
  await flush();
});

describe("defaults", () => {
  it("are saved whole, in the documented key order, as version 2", async () => {
    const backend = await loadFrom(null);
    store().setFontSize("large");
    await flush();
    const [doc] = backend.documents(SETTINGS_STORE_NAME);
    expect(doc.version).toBe(2);
    expect(Object.keys(doc.state)).toEqual([
      "colorMode", "activeThemeId", "lastDarkThemeId", "lastLightThemeId", "customThemeColors", "enableGradient",
      "fontSize", "codeFont", "defaultDiffView", "showLineNumbers", "expandUnchangedLines", "aiProviders",
      "defaultProvider", "activeProvider", "providerModels", "defaultReviewProfile", "claudeAuthMethod",
      "fetchedModels", "customModelIds", "customProviders", "providerTunables", "secretsMigrated",
      "secretsMigrationFailed", "agenticReviewEnabled", "globalIgnoreRules", "includeQAReport",
      "defaultQATemplate", "customReviewProfiles", "hasSeenWelcome", "enableSecretDetection",
      "redactSecretFileNames", "dismissedSecretFindings", "language", "detailPanelCollapsed", "sidebarWidth", "reviewPanelWidth",
      "fileTreeWidth", "commitListHeight", "externalEditor", "customEditorCommand", "avatarServiceUrl", "networkSilenceSeconds",
    ]);
    expect(doc.state).toMatchObject({
      colorMode: "dark", activeThemeId: "quorvane-dark", fontSize: "large", sidebarWidth: 240,
      defaultProvider: "claude", activeProvider: "claude-cli", expandUnchangedLines: 3,
    });
    expect((doc.state.defaultQATemplate as string).length).toBe(271);
    expect((doc.state.customReviewProfiles as { id: string }[]).map((p) => p.id)).toEqual([
      "quick", "standard", "deep", "security", "performance",
    ]);
    expect(localStorage.getItem(SETTINGS_STORE_NAME)).toBe(backend.files[SETTINGS_STORE_NAME]);
  });
});

describe("limits", () => {
  it.each([
    ["setSidebarWidth", "sidebarWidth", 1000, 400],
    ["setSidebarWidth", "sidebarWidth", 10, 180],
    ["setFileTreeWidth", "fileTreeWidth", 500, 400],
    ["setFileTreeWidth", "fileTreeWidth", 100, 150],
    ["setCommitListHeight", "commitListHeight", 700, 600],
    ["setCommitListHeight", "commitListHeight", 100, 150],
    ["setReviewPanelWidth", "reviewPanelWidth", 5000, 5000],
    ["setReviewPanelWidth", "reviewPanelWidth", 100, 280],
    ["setExpandUnchangedLines", "expandUnchangedLines", 99, 99],
  ] as const)("%s(%d) stores %s = %d", (action, field, input, stored) => {
    (store()[action] as (n: number) => void)(input);
    expect(store()[field]).toBe(stored);
  });
});

describe("themes", () => {
  it.each([
    ["dark", false, "nord"],
    ["light", true, "champagne"],
    ["system", false, "champagne"],
    ["system", true, "nord"],
  ] as const)("setColorMode(%s) with a dark system %s picks %s", (mode, dark, expected) => {
    useSettingsStore.setState({ lastDarkThemeId: "nord", lastLightThemeId: "champagne" });
    setSystemDark(dark);
    store().setColorMode(mode);
    expect(store()).toMatchObject({ colorMode: mode, activeThemeId: expected });
  });

  it("remembers the last dark and light built-in themes, not the custom one", () => {
    store().setActiveTheme("nord");
    store().setActiveTheme("champagne");
    store().setActiveTheme("custom");
    expect(store()).toMatchObject({ activeThemeId: "custom", lastDarkThemeId: "nord", lastLightThemeId: "champagne" });
  });

  const ten = "#111111, #222222, #333333, #444444, #555555, #666666, #777777, #888888, #999999, #AaAaAa";
  it.each([
    ["nine colours", ten.split(",").slice(0, 9).join(","), false],
    ["eleven colours", `${ten}, #000000`, false],
    ["a three-digit colour", ten.replace("#111111", "#111"), false],
    ["ten valid colours", ten, true],
  ])("importTheme with %s gives %s", (_, text, ok) => {
    const before = store().customThemeColors;
    expect(store().importTheme(text)).toBe(ok);
    if (!ok) {
      expect(store().customThemeColors).toBe(before);
      return;
    }
    expect(store().activeThemeId).toBe("custom");
    expect(store().exportTheme()).toBe(ten.replace(/ /g, ""));
  });
});

describe("AI review fields", () => {
  it("falls back when the active custom provider or the default profile is deleted", () => {
    store().addCustomProvider({ id: "mine" });
    store().setActiveProvider("mine");
    store().deleteCustomProvider("mine");
    store().setDefaultReviewProfile("deep");
    store().deleteReviewProfile("deep");
    expect(store()).toMatchObject({ activeProvider: "claude-cli", defaultReviewProfile: "standard" });
  });

  it("saves an API key only while the credential store does not hold it, and memory keeps it", async () => {
    const backend = await loadFrom(null);
    store().setAIProvider({ provider: "openai", apiKey: "sk-secret", isConfigured: true });
    store().addCustomProvider({ id: "c1", apiKey: "sk-custom", name: "Mine" });
    await flush();
    // No keyring has taken them yet: the file (owner-only) keeps them, so a restart loses nothing.
    expect(JSON.parse(backend.files[SETTINGS_STORE_NAME]!).state.aiProviders[0].apiKey).toBe("sk-secret");

    noteKeyInKeychain("openai", "sk-secret");
    noteKeyInKeychain("custom:c1", "sk-custom");
    await flush();
    const file = backend.files[SETTINGS_STORE_NAME]!;
    expect(file).not.toContain("sk-");
    expect(localStorage.getItem(SETTINGS_STORE_NAME)).not.toContain("sk-");
    expect(JSON.parse(file).state.customProviders).toEqual([{ id: "c1", name: "Mine" }]);
    expect(store().aiProviders[0].apiKey).toBe("sk-secret");

    // A key changed since the keyring took the old one is the file's again.
    store().setAIProvider({ provider: "openai", apiKey: "sk-newer", isConfigured: true });
    await flush();
    expect(backend.files[SETTINGS_STORE_NAME]).toContain("sk-newer");
  });
});

describe("loading", () => {
  it("migrates an older document and saves it at once as version 2", async () => {
    const backend = await loadFrom({ state: { theme: "dark", adsEnabled: true, fontSize: "small" }, version: 1 });
    expect(store().fontSize).toBe("small");
    expect(store()).not.toHaveProperty("theme");
    const docs = backend.documents(SETTINGS_STORE_NAME);
    expect(docs).toHaveLength(1);
    expect(docs[0].version).toBe(2);
    expect(docs[0].state).not.toHaveProperty("adsEnabled");
  });

  it("takes a document without a version unchanged and does not save it", async () => {
    const backend = await loadFrom({ state: { fontSize: "large", theme: "kept" } });
    expect(store()).toMatchObject({ fontSize: "large", theme: "kept" });
    expect(backend.writes).toEqual([]);
  });

  it("replaces nested fields whole", async () => {
    await loadFrom({ state: { providerModels: { claude: "x" } }, version: 2 });
    expect(store().providerModels).toEqual({ claude: "x" });
  });

  it("does not save defaults over the file while it is being read, and saves after loading", async () => {
    resetSettingsStorage();
    const stored = JSON.stringify({ state: { fontSize: "large", hasSeenWelcome: true }, version: 2 });
    const backend = settingsBackend(invokeMock, { [SETTINGS_STORE_NAME]: stored });
    const loading = useSettingsStore.persist.rehydrate();
    store().setCodeFont("Fira Code");
    expect(backend.writes).toEqual([]);
    await loading;
    await flush();
    const docs = backend.documents(SETTINGS_STORE_NAME);
    expect(docs).toHaveLength(1);
    expect(docs[0].state).toMatchObject({ fontSize: "large", hasSeenWelcome: true, codeFont: "Fira Code" });
  });

  it("reports itself loaded", async () => {
    await loadFrom(null);
    expect(useSettingsStore.persist.hasHydrated()).toBe(true);
  });
});

describe("language", () => {
  it("switches the texts first and then stores the code", async () => {
    let textsWhenStored = "";
    const stop = useSettingsStore.subscribe((s) => {
      if (s.language === "ar") textsWhenStored = i18n.language;
    });
    store().setLanguage("ar");
    await vi.waitFor(() => expect(store().language).toBe("ar"));
    stop();
    expect(textsWhenStored).toBe("ar");
    expect(document.documentElement.getAttribute("dir")).toBe("rtl");
    store().setLanguage("en");
    await vi.waitFor(() => expect(store().language).toBe("en"));
  });
});
