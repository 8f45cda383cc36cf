// The settings dialog's "ai" page: the active provider, its key (kept in the
// OS credential store, never in the settings file), the Claude Code program's
// real sign-in state, the model, the effort, and the custom providers.
import { AlertTriangle, Check, ChevronRight, Eye, EyeOff, KeyRound, Loader2, RefreshCw, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import type { TFunction } from "i18next";
import { openUrl } from "../lib/plugins";
import { reviewService } from "../review/reviewService";
import { keychainHolds, useKeychainCopies } from "../settings/keychainCopies";
import { useSettingsStore } from "../settings/settingsStore";
import { deleteApiKey, resolveApiKey, setApiKey } from "./apiKeys";
import { CLI_CHECK_LIMIT, claudeCliService } from "./claudeCliService";
import { CUSTOM_MODEL_MARKER, MODEL_CATALOGUE, type ModelInfo } from "./modelCatalogue";
import { CustomProvidersSection } from "./CustomProvidersSection";
import { ProviderIcon } from "./ProviderIcon";
import { TunablesPanel } from "./TunablesPanel";
import type { BuiltInProviderKey } from "./providerHosts";
import { useClaudeCli, type ClaudeCliState } from "./useClaudeCli";

export const BUILT_IN_IDS = ["claude-cli", "claude-api", "openai", "gemini", "deepseek", "mistral"] as const;
type BuiltInId = (typeof BUILT_IN_IDS)[number];

const NAMES: Record<BuiltInId, [string, string]> = {
  "claude-cli": ["claudeCli", "claudeCliDesc"],
  "claude-api": ["claudeApi", "claudeApiDesc"],
  openai: ["gpt4", "gpt4Desc"],
  gemini: ["gemini", "geminiDesc"],
  deepseek: ["deepseek", "deepseekDesc"],
  mistral: ["codestral", "codestralDesc"],
};
const PLACEHOLDERS: Record<string, string> = { claude: "sk-ant-...", openai: "sk-...", deepseek: "sk-...", gemini: "AIza...", mistral: "..." };
const KEY_PAGES: Record<string, string> = {
  claude: "https://console.anthropic.com/settings/keys",
  openai: "https://platform.openai.com/api-keys",
  gemini: "https://aistudio.google.com/app/apikey",
  deepseek: "https://platform.deepseek.com/api_keys",
  mistral: "https://console.mistral.ai/api-keys",
};
export const MODEL_HINTS: Record<string, string> = {
  "claude-cli": "e.g., opus, sonnet[1m], opusplan, claude-opus-4-6",
  "claude-api": "e.g., claude-opus-4-6, claude-sonnet-4-6",
  openai: "e.g., gpt-4o, gpt-4-turbo, o1-preview",
  gemini: "e.g., gemini-2.0-flash, gemini-1.5-pro",
  deepseek: "e.g., deepseek-chat, deepseek-coder",
  mistral: "e.g., codestral-latest, mistral-large-latest",
};
const CLI_INSTALL = "npm install -g @anthropic-ai/claude-code";

const keyOf = (id: string): BuiltInProviderKey => (id === "claude-cli" || id === "claude-api" ? "claude" : (id as BuiltInProviderKey));

function useHasKey(key: BuiltInProviderKey): boolean {
  const entry = useSettingsStore((s) => s.aiProviders.find((p) => p.provider === key));
  const [stored, setStored] = useState(false);
  useEffect(() => {
    let live = true;
    void resolveApiKey(key).then((k) => live && setStored(!!k));
    return () => {
      live = false;
    };
  }, [key, entry]);
  return !!entry?.apiKey || stored;
}

export function ProviderStatusBadge({ id, cli, hasKey }: { id: string; cli: ClaudeCliState; hasKey: boolean }) {
  const { t } = useTranslation();
  let ok = false;
  let text: string;
  if (!id) text = t("settingsAI.notConfigured");
  else if (id === "claude-cli") {
    if (cli.isLoading) text = t("settingsAI.checking");
    else if (!cli.isAvailable) text = t("settingsAI.cliNotInstalled");
    else if (cli.isAuthenticated) (ok = true), (text = t("settingsAI.connected"));
    else text = t("settingsAI.notSignedIn");
  } else if (hasKey) (ok = true), (text = t("settingsAI.keySaved"));
  else text = t("settingsAI.noApiKey");
  return (
    <span className={`flex items-center gap-1 text-xs ${ok ? "text-success" : "text-warning"}`} data-testid="provider-status">
      {ok ? <Check size={12} /> : <AlertTriangle size={12} />}
      {text}
    </span>
  );
}

export function ApiKeyField({ providerKey }: { providerKey: BuiltInProviderKey }) {
  const { t } = useTranslation();
  const hasKey = useHasKey(providerKey);
  // A key in memory that the credential store does not hold is the settings file's copy.
  const inFileOnly = useSettingsStore((s) => s.aiProviders.find((p) => p.provider === providerKey)?.apiKey);
  const held = useKeychainCopies((s) => s.held);
  const keptInFile = !!inFileOnly && !keychainHolds(providerKey, inFileOnly, held);
  const [fileNote, setFileNote] = useState<string | null>(null);
  const [editing, setEditing] = useState(false);
  const [input, setInput] = useState("");
  const [show, setShow] = useState(false);
  const [testing, setTesting] = useState(false);
  const [testResult, setTestResult] = useState<boolean | null>(null);
  const [error, setError] = useState<string | null>(null);
  const showStored = hasKey && !editing;

  const save = async () => {
    const key = input.trim();
    if (!key) return;
    setError(null);
    setFileNote(null);
    const store = useSettingsStore.getState();
    try {
      await setApiKey(providerKey, key);
    } catch (failure) {
      // No keyring to take it: the key is kept in the settings file (owner-only)
      // and moved to the keyring by a later start, rather than lost.
      setFileNote(failure instanceof Error ? failure.message : String(failure));
      store.setSecretsMigrated(false);
      store.setSecretsMigrationFailed(true);
    }
    store.setAIProvider({ provider: providerKey, apiKey: key, isConfigured: true });
    setInput("");
    setEditing(false);
  };
  const remove = async () => {
    setError(null);
    try {
      await deleteApiKey(providerKey);
    } catch (failure) {
      // Without a keyring, a key kept only in the settings file goes from there alone.
      if (!keptInFile) {
        setError(failure instanceof Error ? failure.message : String(failure));
        return;
      }
    }
    useSettingsStore.getState().removeAIProvider(providerKey);
    setFileNote(null);
    setEditing(true);
  };
  const test = async () => {
    setTesting(true);
    setTestResult(null);
    try {
      setTestResult(await reviewService.testConnection(providerKey, input.trim()));
    } catch {
      setTestResult(false);
    } finally {
      setTesting(false);
    }
  };

  return (
    <div className="space-y-1.5" data-testid="api-key-field">
      <div className="flex items-center gap-1.5 text-xs font-medium">
        <KeyRound size={12} /> {t("settingsAI.apiKey")}
        {showStored &&
          (keptInFile ? (
            <span className="font-normal text-warning" title={t("settingsAI.keychainUnavailableHint")}>
              {t("settingsAI.keychainUnavailable")}
            </span>
          ) : (
            <span className="font-normal text-text-muted">{t("settingsAI.storedInKeychain")}</span>
          ))}
      </div>
      <div className="flex gap-1.5">
        <div className="relative flex-1">
          <input
            type={show ? "text" : "password"}
            className="w-full rounded border border-border bg-background px-2 py-1 pe-7 font-mono text-sm"
            value={showStored ? "•".repeat(16) : input}
            placeholder={PLACEHOLDERS[providerKey]}
            autoComplete="off"
            onFocus={() => {
              if (showStored) setEditing(true);
            }}
            onChange={(e) => {
              setEditing(true);
              setInput(showStored ? "" : e.target.value);
            }}
            data-testid="api-key-input"
          />
          <button type="button" className="absolute end-1 top-1.5 text-text-muted" onClick={() => setShow(!show)} aria-label={t("settingsAI.show")}>
            {show ? <EyeOff size={14} /> : <Eye size={14} />}
          </button>
        </div>
        <button type="button" className="btn btn-sm btn-secondary" disabled={!input.trim() || testing} onClick={() => void test()} data-testid="api-key-test">
          {testing ? <Loader2 size={12} className="animate-spin" /> : t("settingsAI.test")}
        </button>
        {editing && input.trim() && (
          <button type="button" className="btn btn-sm btn-primary" onClick={() => void save()} data-testid="api-key-save">
            {t("settingsAI.save")}
          </button>
        )}
        {hasKey && (
          <button type="button" className="btn btn-sm btn-ghost" onClick={() => void remove()} data-testid="api-key-remove">
            {t("settingsAI.remove")}
          </button>
        )}
      </div>
      {testResult !== null && (
        <div className={`flex items-center gap-1 text-xs ${testResult ? "text-success" : "text-error"}`}>
          {testResult ? <Check size={12} /> : <X size={12} />}
          {testResult ? t("settingsAI.connectionSuccess") : t("settingsAI.connectionFailed")}
        </div>
      )}
      {error && <div className="text-xs text-error" data-testid="api-key-error">{error}</div>}
      {fileNote && keptInFile && (
        <div className="text-xs text-warning" data-testid="api-key-file-note">
          {t("settingsAI.keptInSettingsFile", { error: fileNote })}
        </div>
      )}
      <button type="button" className="text-xs text-accent" onClick={() => void openUrl(KEY_PAGES[providerKey])}>
        {t("settingsAI.getApiKey")}
      </button>
    </div>
  );
}

export function ClaudeCliCard({ cli }: { cli: ClaudeCliState }) {
  const { t } = useTranslation();
  const [reply, setReply] = useState<string | null>(null);
  const [testing, setTesting] = useState(false);
  if (cli.isLoading) {
    return (
      <div className="flex items-center gap-2 text-xs text-text-muted">
        <Loader2 size={12} className="animate-spin" /> {t("settingsAI.checkingCliStatus")}
      </div>
    );
  }
  const test = async () => {
    setTesting(true);
    setReply(null);
    try {
      const result = await cli.sendPrompt("Say 'Connection successful!' and nothing else.", { timeoutMs: CLI_CHECK_LIMIT.stretched() });
      setReply(t("settingsAI.claudeResponded", { reply: (result?.content ?? "").slice(0, 100) }));
    } catch (failure) {
      setReply(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setTesting(false);
    }
  };
  return (
    <div className="space-y-1.5 text-xs" data-testid="claude-cli-card">
      {!cli.isAvailable ? (
        <>
          <div className="text-warning">{t("settingsAI.cliNotFound")}</div>
          <div className="rounded bg-background p-2">
            <div className="mb-1">{t("settingsAI.installCli")}</div>
            <code className="font-mono">{CLI_INSTALL}</code>
          </div>
          <button type="button" className="btn btn-xs btn-secondary" onClick={() => void cli.checkStatus()}>
            {t("settingsAI.checkAgain")}
          </button>
        </>
      ) : (
        <>
          <div className="text-success">
            {t("settingsAI.cliInstalled")} {cli.cliVersion ? `(${cli.cliVersion})` : ""}
          </div>
          {cli.isAuthenticated ? (
            <>
              <div>{cli.isAuthVerified ? t("settingsAI.authenticated") : t("settingsAI.readyVerifiedOnFirstUse")}</div>
              <div className="flex gap-1.5">
                <button type="button" className="btn btn-xs btn-secondary" disabled={testing} onClick={() => void test()}>
                  {t("settingsAI.testConnection")}
                </button>
                <button type="button" className="btn btn-xs btn-ghost" onClick={() => void cli.checkStatus()}>
                  {t("settingsAI.refresh")}
                </button>
              </div>
              {reply && <div className="text-text-muted">{reply}</div>}
            </>
          ) : (
            <>
              <div className="text-warning">{t("settingsAI.notSignedIn")}</div>
              <div className="text-text-muted">{t("settingsAI.runClaudeToAuth")}</div>
              <div className="flex gap-1.5">
                <button type="button" className="btn btn-xs btn-primary" onClick={() => void cli.openAuth()}>
                  {t("settingsAI.openTerminalToAuth")}
                </button>
                <button type="button" className="btn btn-xs btn-secondary" onClick={() => void cli.verifyAuth()}>
                  {t("settingsAI.checkAgain")}
                </button>
              </div>
            </>
          )}
        </>
      )}
      {cli.error && (
        <div className="text-error">
          {cli.error.message}
          {cli.error.action ? ` ${cli.error.action}` : ""}
        </div>
      )}
    </div>
  );
}

function visibleModels(key: BuiltInProviderKey, fetched: ModelInfo[] | undefined): ModelInfo[] | null {
  if (!fetched?.length) return null;
  return fetched.filter((m) => !/alias/i.test(m.description ?? "") && !m.name.includes("(alias)") && (key !== "claude" || m.id.startsWith("claude-")));
}

function fetchFailureText(id: string, message: string, t: TFunction): string {
  if (id === "claude-cli") return t("settingsAI.fetchModelsCliFailed");
  if (message.includes("API key")) return t("settingsAI.fetchModelsKeyRequired");
  if (message.includes("401") || message.includes("403")) return t("settingsAI.fetchModelsAuthFailed");
  if (/abort|timeout/i.test(message)) return t("settingsAI.fetchModelsTimedOut");
  return message;
}

export function ModelSelector({ activeId }: { activeId: string }) {
  const { t } = useTranslation();
  const key = keyOf(activeId);
  const fetched = useSettingsStore((s) => s.fetchedModels[key]);
  const chosen = useSettingsStore((s) => s.providerModels[key]);
  const customId = useSettingsStore((s) => s.customModelIds[key] ?? "");
  const [fetching, setFetching] = useState(false);
  const [done, setDone] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const shown = visibleModels(key, fetched);
  const models = shown ?? MODEL_CATALOGUE[key];
  const selected = chosen || models[0]?.id;

  const refresh = async () => {
    setFetching(true);
    setFailure(null);
    try {
      const list = activeId === "claude-cli" ? ((await claudeCliService.listModels()) as ModelInfo[]) : await reviewService.fetchModels(key);
      useSettingsStore.getState().setFetchedModels(key, list as never);
      const visible = visibleModels(key, list) ?? [];
      if (selected !== CUSTOM_MODEL_MARKER && visible.length > 0 && !visible.some((m) => m.id === selected)) {
        useSettingsStore.getState().setProviderModel(key, visible[0].id);
      }
      setDone(true);
      setTimeout(() => setDone(false), 2000);
    } catch (error) {
      setFailure(fetchFailureText(activeId, error instanceof Error ? error.message : String(error), t));
      setTimeout(() => setFailure(null), 8000);
    } finally {
      setFetching(false);
    }
  };
  const pick = (id: string) => useSettingsStore.getState().setProviderModel(key, id);

  return (
    <div className="space-y-1.5" data-testid="model-selector">
      <div className="flex items-center text-xs font-medium">
        <span className="flex-1">{t("settingsAI.model")}</span>
        <button type="button" className="btn btn-xs btn-ghost" title={t("settingsAI.fetchLatestTitle")} onClick={() => void refresh()} data-testid="fetch-models">
          {done ? <Check size={12} /> : <RefreshCw size={12} className={fetching ? "animate-spin" : ""} />} {t("settingsAI.fetchLatest")}
        </button>
      </div>
      {!shown && <div className="text-xs text-text-muted">{t("settingsAI.defaultModelsShown")}</div>}
      {failure && <div className="text-xs text-error">{failure}</div>}
      <div className="space-y-0.5">
        {models.map((m) => (
          <label key={m.id} className={`flex cursor-pointer items-start gap-2 rounded px-2 py-1 text-xs hover:bg-panel-hover ${selected === m.id ? "bg-accent/10" : ""}`}>
            <input type="radio" className="mt-0.5" checked={selected === m.id} onChange={() => pick(m.id)} />
            <span className="flex-1">
              <span className="font-medium">{m.name}</span>
              {m.recommended && !shown && <span className="ms-1.5 rounded bg-accent/15 px-1 text-[10px] text-accent">{t("settingsAI.recommended")}</span>}
              <span className="block text-text-muted">{m.description || m.id}</span>
            </span>
            <code className="font-mono text-[10px] text-text-muted">{m.id}</code>
          </label>
        ))}
        <label className="flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-xs hover:bg-panel-hover">
          <input type="radio" checked={selected === CUSTOM_MODEL_MARKER} onChange={() => pick(CUSTOM_MODEL_MARKER)} />
          {t("settingsAI.customModel")}
        </label>
        {selected === CUSTOM_MODEL_MARKER && (
          <div className="ps-6">
            <input
              className="w-full rounded border border-border bg-background px-2 py-1 font-mono text-xs"
              value={customId}
              placeholder={MODEL_HINTS[activeId] ?? MODEL_HINTS[key] ?? t("settingsAI.enterModelId")}
              onChange={(e) => useSettingsStore.getState().setCustomModelId(key, e.target.value)}
            />
            <div className="mt-0.5 text-[10px] text-text-muted">{t("settingsAI.customModelHint")}</div>
          </div>
        )}
      </div>
    </div>
  );
}

function OtherProviderRow({ id, cli }: { id: BuiltInId; cli: ClaudeCliState }) {
  const { t } = useTranslation();
  const hasKey = useHasKey(keyOf(id));
  const configured = id === "claude-cli" ? cli.isAvailable && cli.isAuthenticated : hasKey;
  return (
    <button
      type="button"
      className="flex w-full items-center gap-2 rounded border border-border bg-panel px-3 py-2 text-start text-sm hover:bg-panel-hover"
      onClick={() => useSettingsStore.getState().setActiveProvider(id)}
      data-testid={`provider-row-${id}`}
    >
      <ProviderIcon id={id} />
      <span className={`h-2 w-2 rounded-full ${configured ? "bg-success" : "bg-border-strong"}`} />
      <span className="flex-1">{t(`settingsAI.${NAMES[id][0]}`)}</span>
      {configured ? (
        <span className="flex items-center gap-1 text-xs text-success">
          <Check size={12} /> {t("settingsAI.configured")}
        </span>
      ) : (
        <span className="text-xs text-text-muted">{t("settingsAI.addApiKey")}</span>
      )}
      <ChevronRight size={14} className="text-text-muted" />
    </button>
  );
}

export function AiSettingsPage() {
  const { t } = useTranslation();
  const active = useSettingsStore((s) => s.activeProvider);
  const cli = useClaudeCli();
  const isBuiltIn = (BUILT_IN_IDS as readonly string[]).includes(active);
  const activeKey = isBuiltIn ? keyOf(active) : "claude";
  const hasKey = useHasKey(activeKey);
  return (
    <div className="space-y-5 text-sm" data-slot="ai-settings" data-testid="ai-settings">
      <div>
        <h3 className="text-base font-semibold">{t("settingsAI.provider")}</h3>
        <p className="text-xs text-text-muted">{t("settingsAI.selectProvider")}</p>
      </div>
      {isBuiltIn && (
        <section className="space-y-2">
          <div className="text-xs font-medium text-text-muted">{t("settingsAI.activeProvider")}</div>
          <div className="space-y-3 rounded border border-accent/50 bg-panel p-3" data-testid="active-provider-card">
            <div className="flex items-center gap-2">
              <ProviderIcon id={active} />
              <span className="font-medium">{t(`settingsAI.${NAMES[active as BuiltInId][0]}`)}</span>
              <span className="rounded bg-accent/15 px-1.5 text-[10px] text-accent">{t("settingsAI.active")}</span>
              <span className="flex-1" />
              <ProviderStatusBadge id={active} cli={cli} hasKey={hasKey} />
            </div>
            <div className="text-xs text-text-muted">{t(`settingsAI.${NAMES[active as BuiltInId][1]}`)}</div>
            {active === "claude-cli" ? <ClaudeCliCard cli={cli} /> : <ApiKeyField key={activeKey} providerKey={activeKey} />}
            <ModelSelector activeId={active} />
            <TunablesPanel providerId={active} />
          </div>
        </section>
      )}
      <section className="space-y-1.5">
        <div className="text-xs font-medium text-text-muted">{t("settingsAI.otherProviders")}</div>
        {BUILT_IN_IDS.filter((id) => id !== active).map((id) => (
          <OtherProviderRow key={id} id={id} cli={cli} />
        ))}
      </section>
      <CustomProvidersSection />
    </div>
  );
}
