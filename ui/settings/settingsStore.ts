// The page's store of user preferences, persisted as "quorvane-settings".
import { create } from "zustand";
import { persist } from "zustand/middleware";
import { setInterfaceLanguage } from "../i18n";
import {
  BUILT_IN_PROFILES,
  QA_CONTEXT_PLACEHOLDER,
  type AiProviderEntry,
  type CustomProvider,
  type ModelInfo,
  type ProviderTunables,
  type ReviewProfile,
} from "./aiReviewDefaults";
import { isValidHexColor } from "./colors";
import { keychainHolds, useKeychainCopies } from "./keychainCopies";
import { noteIgnoredFields } from "./loadNotices";
import { checkSettingsFields } from "./settingsShape";
import { settingsMirrorForm, withSettingsFileSecrets } from "./settingsSecrets";
import { createSettingsStorage, takeSkippedSave } from "./storage";
import {
  defaultDarkTheme,
  generateRandomTheme,
  getThemeById,
  systemPrefersDark,
  themeColorKeys,
  type ThemeColors,
} from "./themes";

export const SETTINGS_STORE_NAME = "quorvane-settings";
export const SETTINGS_VERSION = 2;

export type ColorMode = "light" | "dark" | "system";

/** The persisted fields, declared in the order the saved document lists them. */
export interface SettingsFields {
  colorMode: ColorMode;
  activeThemeId: string;
  lastDarkThemeId: string;
  lastLightThemeId: string;
  customThemeColors: ThemeColors;
  enableGradient: boolean;
  fontSize: string;
  codeFont: string;
  defaultDiffView: string;
  showLineNumbers: boolean;
  expandUnchangedLines: number;
  aiProviders: AiProviderEntry[];
  defaultProvider: string | null;
  activeProvider: string;
  providerModels: Record<string, string>;
  defaultReviewProfile: string;
  claudeAuthMethod: string;
  fetchedModels: Record<string, ModelInfo[]>;
  customModelIds: Record<string, string>;
  customProviders: CustomProvider[];
  providerTunables: Record<string, ProviderTunables>;
  secretsMigrated: boolean;
  secretsMigrationFailed: boolean;
  agenticReviewEnabled: boolean;
  globalIgnoreRules: string[];
  includeQAReport: boolean;
  defaultQATemplate: string;
  customReviewProfiles: ReviewProfile[];
  hasSeenWelcome: boolean;
  enableSecretDetection: boolean;
  /** "Redact & Review" also redacts a secret found in a file's name; off, the name is sent as it is and the gate says so. */
  redactSecretFileNames: boolean;
  dismissedSecretFindings: string[];
  language: string;
  detailPanelCollapsed: boolean;
  sidebarWidth: number;
  reviewPanelWidth: number;
  fileTreeWidth: number;
  commitListHeight: number;
  externalEditor: string;
  customEditorCommand: string;
  /** Where authors' pictures are asked for; empty: initials only, nothing is sent out. */
  avatarServiceUrl: string;
  /** A fetch, pull, push or LFS transfer that prints nothing for this long is ended. */
  networkSilenceSeconds: number;
}

export const DEFAULT_AVATAR_SERVICE_URL = "https://www.gravatar.com/";
export const DEFAULT_NETWORK_SILENCE_SECONDS = 60;
export const MIN_NETWORK_SILENCE_SECONDS = 5;
export const MAX_NETWORK_SILENCE_SECONDS = 3600;

export interface SettingsActions {
  setColorMode(mode: ColorMode): void;
  setActiveTheme(id: string): void;
  updateCustomColor(key: keyof ThemeColors, value: string): void;
  importTheme(text: string): boolean;
  exportTheme(): string;
  randomizeTheme(): void;
  setEnableGradient(value: boolean): void;
  setFontSize(value: string): void;
  setCodeFont(value: string): void;
  setDefaultDiffView(value: string): void;
  setShowLineNumbers(value: boolean): void;
  setExpandUnchangedLines(value: number): void;
  setSecretsMigrated(value: boolean): void;
  setSecretsMigrationFailed(value: boolean): void;
  setDetailPanelCollapsed(value: boolean): void;
  setHasSeenWelcome(value: boolean): void;
  setExternalEditor(value: string): void;
  setCustomEditorCommand(value: string): void;
  setAvatarServiceUrl(value: string): void;
  setNetworkSilenceSeconds(seconds: number): void;
  setSidebarWidth(px: number): void;
  setFileTreeWidth(px: number): void;
  setCommitListHeight(px: number): void;
  setLanguage(code: string): void;
  setAIProvider(entry: AiProviderEntry): void;
  removeAIProvider(provider: string): void;
  setDefaultProvider(value: string | null): void;
  setActiveProvider(value: string): void;
  setDefaultReviewProfile(value: string): void;
  setClaudeAuthMethod(value: string): void;
  setAgenticReviewEnabled(value: boolean): void;
  setIncludeQAReport(value: boolean): void;
  setDefaultQATemplate(value: string): void;
  setEnableSecretDetection(value: boolean): void;
  setRedactSecretFileNames(value: boolean): void;
  setProviderModel(provider: string, model: string): void;
  setFetchedModels(provider: string, models: ModelInfo[]): void;
  setCustomModelId(provider: string, model: string): void;
  setProviderTunable(providerId: string, partial: ProviderTunables): void;
  addGlobalIgnoreRule(rule: string): void;
  removeGlobalIgnoreRule(rule: string): void;
  setReviewPanelWidth(px: number): void;
  resetDefaultQATemplate(): void;
  addReviewProfile(profile: ReviewProfile): void;
  updateReviewProfile(id: string, partial: Partial<ReviewProfile>): void;
  deleteReviewProfile(id: string): void;
  resetReviewProfiles(): void;
  getProfileById(id: string): ReviewProfile | undefined;
  addCustomProvider(provider: CustomProvider): void;
  updateCustomProvider(id: string, partial: Partial<CustomProvider>): void;
  deleteCustomProvider(id: string): void;
  dismissSecretFinding(fingerprint: string): void;
  clearDismissedSecretFindings(): void;
}

export type SettingsState = SettingsFields & SettingsActions;

export function defaultSettings(): SettingsFields {
  return {
    colorMode: "dark",
    activeThemeId: "quorvane-dark",
    lastDarkThemeId: "quorvane-dark",
    lastLightThemeId: "quorvane-light",
    customThemeColors: { ...defaultDarkTheme.colors },
    enableGradient: false,
    fontSize: "medium",
    codeFont: "JetBrains Mono",
    defaultDiffView: "inline",
    showLineNumbers: true,
    expandUnchangedLines: 3,
    aiProviders: [],
    defaultProvider: "claude",
    activeProvider: "claude-cli",
    providerModels: {
      claude: "claude-sonnet-4-6",
      openai: "gpt-4o",
      gemini: "gemini-2.0-flash",
      deepseek: "deepseek-v4-flash",
      mistral: "codestral-latest",
    },
    defaultReviewProfile: "standard",
    claudeAuthMethod: "cli",
    fetchedModels: {},
    customModelIds: {},
    customProviders: [],
    providerTunables: {},
    secretsMigrated: false,
    secretsMigrationFailed: false,
    agenticReviewEnabled: true,
    globalIgnoreRules: [],
    includeQAReport: false,
    defaultQATemplate: QA_CONTEXT_PLACEHOLDER,
    customReviewProfiles: BUILT_IN_PROFILES.map((p) => ({ ...p })),
    hasSeenWelcome: false,
    enableSecretDetection: true,
    redactSecretFileNames: false,
    dismissedSecretFindings: [],
    language: "en",
    detailPanelCollapsed: false,
    sidebarWidth: 240,
    reviewPanelWidth: 520,
    fileTreeWidth: 256,
    commitListHeight: 300,
    externalEditor: "auto",
    customEditorCommand: "",
    avatarServiceUrl: DEFAULT_AVATAR_SERVICE_URL,
    networkSilenceSeconds: DEFAULT_NETWORK_SILENCE_SECONDS,
  };
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** Fields that older documents carried and that are no longer used. */
const RETIRED_FIELDS = ["theme", "maxRetryAttempts", "claudeCliAuthenticated", "adsEnabled"];

export function migrateSettings(stored: unknown): Partial<SettingsFields> {
  const state = { ...((stored ?? {}) as Record<string, unknown>) };
  for (const field of RETIRED_FIELDS) delete state[field];
  return state as Partial<SettingsFields>;
}

/** An entry as saved: its key only while the credential store does not hold that key. */
function withoutHeldKey<T extends { apiKey?: string }>(entry: T, keyId: string): T | Omit<T, "apiKey"> {
  if (entry.apiKey && !keychainHolds(keyId, entry.apiKey)) return entry;
  const { apiKey: _held, ...rest } = entry;
  return rest;
}

/** A custom provider as saved: no header values once the credential store holds them. */
function withoutSecrets(provider: CustomProvider): Omit<CustomProvider, "apiKey"> {
  const rest = withoutHeldKey(provider, `custom:${provider.id}`);
  if (!provider.headersInKeychain || !Array.isArray(provider.customHeaders)) return rest;
  const headers = provider.customHeaders as { key: string; value: string }[];
  return { ...rest, customHeaders: headers.map((h) => ({ key: h.key, value: "" })) };
}

/**
 * The saved part of the state: every field, in state order, without actions.
 * An API key goes into the settings file (owner-only) only while the
 * credential store does not hold it: a key the store cannot take (no keyring,
 * none unlocked) must survive a restart.
 */
export function persistedSettings(state: SettingsState): Partial<SettingsFields> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(state)) {
    if (typeof value === "function") continue;
    out[key] = value;
  }
  if (Array.isArray(state.aiProviders)) out.aiProviders = state.aiProviders.map((e) => withoutHeldKey(e, e.provider));
  if (Array.isArray(state.customProviders)) out.customProviders = state.customProviders.map(withoutSecrets);
  return out as Partial<SettingsFields>;
}

export const useSettingsStore = create<SettingsState>()(
  persist(
    (set, get) => {
      const setField =
        <K extends keyof SettingsFields>(key: K) =>
        (value: SettingsFields[K]) =>
          set({ [key]: value } as Pick<SettingsFields, K>);
      return {
        ...defaultSettings(),

        setColorMode: (mode) =>
          set((s) => ({
            colorMode: mode,
            activeThemeId:
              mode === "dark" || (mode === "system" && systemPrefersDark()) ? s.lastDarkThemeId : s.lastLightThemeId,
          })),
        setActiveTheme: (id) => {
          const theme = getThemeById(id);
          if (!theme) return set({ activeThemeId: id });
          set(theme.isDark ? { activeThemeId: id, lastDarkThemeId: id } : { activeThemeId: id, lastLightThemeId: id });
        },
        updateCustomColor: (key, value) =>
          set((s) => ({ customThemeColors: { ...s.customThemeColors, [key]: value }, activeThemeId: "custom" })),
        importTheme: (text) => {
          const pieces = text.split(",").map((p) => p.trim());
          if (pieces.length !== themeColorKeys.length || !pieces.every(isValidHexColor)) return false;
          const colors = Object.fromEntries(themeColorKeys.map((key, i) => [key, pieces[i]])) as ThemeColors;
          set({ customThemeColors: colors, activeThemeId: "custom" });
          return true;
        },
        exportTheme: () => themeColorKeys.map((key) => get().customThemeColors[key]).join(","),
        randomizeTheme: () => set({ customThemeColors: generateRandomTheme().colors, activeThemeId: "custom" }),
        setEnableGradient: setField("enableGradient"),
        setFontSize: setField("fontSize"),
        setCodeFont: setField("codeFont"),
        setDefaultDiffView: setField("defaultDiffView"),
        setShowLineNumbers: setField("showLineNumbers"),
        setExpandUnchangedLines: setField("expandUnchangedLines"),
        setSecretsMigrated: setField("secretsMigrated"),
        setSecretsMigrationFailed: setField("secretsMigrationFailed"),
        setDetailPanelCollapsed: setField("detailPanelCollapsed"),
        setHasSeenWelcome: setField("hasSeenWelcome"),
        setExternalEditor: setField("externalEditor"),
        setCustomEditorCommand: setField("customEditorCommand"),
        setAvatarServiceUrl: setField("avatarServiceUrl"),
        setNetworkSilenceSeconds: (seconds) =>
          set({
            networkSilenceSeconds: Number.isFinite(seconds)
              ? clamp(Math.round(seconds), MIN_NETWORK_SILENCE_SECONDS, MAX_NETWORK_SILENCE_SECONDS)
              : DEFAULT_NETWORK_SILENCE_SECONDS,
          }),
        setSidebarWidth: (px) => set({ sidebarWidth: clamp(px, 180, 400) }),
        setFileTreeWidth: (px) => set({ fileTreeWidth: clamp(px, 150, 400) }),
        setCommitListHeight: (px) => set({ commitListHeight: clamp(px, 150, 600) }),
        // The stored code follows once the language's texts are in.
        setLanguage: (code) => {
          void setInterfaceLanguage(code).then(() => set({ language: code }));
        },

        setAIProvider: (entry) =>
          set((s) => {
            const index = s.aiProviders.findIndex((p) => p.provider === entry.provider);
            if (index < 0) return { aiProviders: [...s.aiProviders, entry] };
            return { aiProviders: s.aiProviders.map((p, i) => (i === index ? entry : p)) };
          }),
        removeAIProvider: (provider) =>
          set((s) => ({
            aiProviders: s.aiProviders.filter((p) => p.provider !== provider),
            defaultProvider: s.defaultProvider === provider ? null : s.defaultProvider,
          })),
        setDefaultProvider: setField("defaultProvider"),
        setActiveProvider: setField("activeProvider"),
        setDefaultReviewProfile: setField("defaultReviewProfile"),
        setClaudeAuthMethod: setField("claudeAuthMethod"),
        setAgenticReviewEnabled: setField("agenticReviewEnabled"),
        setIncludeQAReport: setField("includeQAReport"),
        setDefaultQATemplate: setField("defaultQATemplate"),
        setEnableSecretDetection: setField("enableSecretDetection"),
        setRedactSecretFileNames: setField("redactSecretFileNames"),
        setProviderModel: (provider, model) =>
          set((s) => ({ providerModels: { ...s.providerModels, [provider]: model } })),
        setFetchedModels: (provider, models) =>
          set((s) => ({ fetchedModels: { ...s.fetchedModels, [provider]: models } })),
        setCustomModelId: (provider, model) =>
          set((s) => ({ customModelIds: { ...s.customModelIds, [provider]: model } })),
        setProviderTunable: (providerId, partial) =>
          set((s) => ({
            providerTunables: { ...s.providerTunables, [providerId]: { ...s.providerTunables[providerId], ...partial } },
          })),
        addGlobalIgnoreRule: (rule) =>
          set((s) => (s.globalIgnoreRules.includes(rule) ? {} : { globalIgnoreRules: [...s.globalIgnoreRules, rule] })),
        removeGlobalIgnoreRule: (rule) =>
          set((s) => ({ globalIgnoreRules: s.globalIgnoreRules.filter((r) => r !== rule) })),
        setReviewPanelWidth: (px) => set({ reviewPanelWidth: Math.max(px, 280) }),
        resetDefaultQATemplate: () => set({ defaultQATemplate: QA_CONTEXT_PLACEHOLDER }),
        addReviewProfile: (profile) =>
          set((s) => ({
            customReviewProfiles: [...s.customReviewProfiles, { ...profile, id: `custom-${Date.now()}`, isBuiltIn: false }],
          })),
        updateReviewProfile: (id, partial) =>
          set((s) => ({
            customReviewProfiles: s.customReviewProfiles.map((p) => (p.id === id ? { ...p, ...partial } : p)),
          })),
        deleteReviewProfile: (id) =>
          set((s) => ({
            customReviewProfiles: s.customReviewProfiles.filter((p) => p.id !== id),
            defaultReviewProfile: s.defaultReviewProfile === id ? "standard" : s.defaultReviewProfile,
          })),
        resetReviewProfiles: () =>
          set({ customReviewProfiles: BUILT_IN_PROFILES.map((p) => ({ ...p })), defaultReviewProfile: "standard" }),
        getProfileById: (id) => get().customReviewProfiles.find((p) => p.id === id),
        addCustomProvider: (provider) => set((s) => ({ customProviders: [...s.customProviders, provider] })),
        updateCustomProvider: (id, partial) =>
          set((s) => ({
            customProviders: s.customProviders.map((p) => (p.id === id ? { ...p, ...partial } : p)),
          })),
        deleteCustomProvider: (id) =>
          set((s) => ({
            customProviders: s.customProviders.filter((p) => p.id !== id),
            activeProvider: s.activeProvider === id ? "claude-cli" : s.activeProvider,
          })),
        dismissSecretFinding: (fingerprint) =>
          set((s) =>
            s.dismissedSecretFindings.includes(fingerprint)
              ? {}
              : { dismissedSecretFindings: [...s.dismissedSecretFindings, fingerprint] },
          ),
        clearDismissedSecretFindings: () => set({ dismissedSecretFindings: [] }),
      };
    },
    {
      name: SETTINGS_STORE_NAME,
      version: SETTINGS_VERSION,
      storage: createSettingsStorage<Partial<SettingsFields>>({
        mirrorForm: settingsMirrorForm,
        withFileSecrets: withSettingsFileSecrets,
      }),
      partialize: persistedSettings,
      migrate: (stored) => migrateSettings(stored) as SettingsState,
      // Shallow, as the store's fields are replaced whole; a field of the wrong
      // shape keeps its default and is reported, the others load as stored.
      merge: (stored, current) => {
        const { fields, ignored } = checkSettingsFields(stored);
        noteIgnoredFields(ignored);
        return { ...current, ...fields } as SettingsState;
      },
    },
  ),
);

// A key the credential store now holds leaves the settings file at once.
useKeychainCopies.subscribe(() => {
  if (useSettingsStore.persist.hasHydrated()) useSettingsStore.setState({});
});

// A change made while the document was still loading is saved once loading ends.
useSettingsStore.persist.onFinishHydration(() => {
  if (takeSkippedSave(SETTINGS_STORE_NAME)) void useSettingsStore.setState({});
});
