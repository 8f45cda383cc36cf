// The AI settings page's custom providers: one box each (a click makes it the
// active provider), edit and delete, and the button that adds one. Keys and
// raw-format header values live in the credential store, never in the
// settings file.
import { Plus } from "lucide-react";
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useSettingsStore } from "../settings/settingsStore";
import { customProviderKeyId, deleteApiKey, getApiKey } from "./apiKeys";
import { CustomProviderDialog } from "./CustomProviderDialog";
import { customHeadersKeyId, saveCustomProvider, type CustomFormat, type CustomProvider } from "./customProviders";
import { errorText } from "../controls/errorText";
import { ProviderIcon } from "./ProviderIcon";
import { TunablesPanel } from "./TunablesPanel";
import { closeOwn } from "../controls/closeOwn";

const FORMAT_BADGES: Record<CustomFormat, string> = { openai: "OpenAI", local: "Local", raw: "HTTP" };

const logged = (what: string) => (failure: unknown) => console.error(what, failure);

/**
 * The record with its key and header values read back from the credential
 * store, for the edit dialog. A store that cannot be read rejects: an edit
 * dialog opened with empty fields would delete the stored secrets on save.
 */
export async function withStoredSecrets(record: CustomProvider): Promise<CustomProvider> {
  const full: CustomProvider = { ...record, customHeaders: record.customHeaders?.map((h) => ({ ...h })) };
  if (!full.apiKey) {
    const key = await getApiKey(customProviderKeyId(record.id));
    if (key) full.apiKey = key;
  }
  if (record.headersInKeychain && full.customHeaders?.some((h) => !h.value)) {
    const text = await getApiKey(customHeadersKeyId(record.id));
    let values: Record<string, unknown> = {};
    try {
      values = text ? (JSON.parse(text) as Record<string, unknown>) : {};
    } catch {
      values = {};
    }
    full.customHeaders = full.customHeaders.map((h) => (!h.value && typeof values[h.key] === "string" ? { ...h, value: values[h.key] as string } : h));
  }
  return full;
}

/**
 * Saves what the dialog gives: the key first (a refusal keeps the dialog
 * open), then the record. A key or header values emptied in the dialog are
 * removed from the credential store too, so a cleared key stays cleared.
 */
export async function storeCustomProvider(record: CustomProvider): Promise<void> {
  const existed = useSettingsStore.getState().customProviders.some((p) => p.id === record.id);
  await saveCustomProvider({ ...record, apiKey: record.apiKey });
  if (!existed) return;
  if (!record.apiKey) await deleteApiKey(customProviderKeyId(record.id)).catch(logged("Failed to delete custom provider key:"));
  if (!record.customHeaders?.some((h) => h.key.trim() && h.value)) {
    await deleteApiKey(customHeadersKeyId(record.id)).catch(logged("Failed to delete custom provider headers:"));
  }
}

function ProviderBox({ provider, active, onEdit }: { provider: CustomProvider; active: boolean; onEdit: () => void }) {
  const { t } = useTranslation();
  const [confirming, setConfirming] = useState(false);
  const remove = async () => {
    await deleteApiKey(customProviderKeyId(provider.id)).catch(logged("Failed to delete custom provider key:"));
    if (provider.headersInKeychain) await deleteApiKey(customHeadersKeyId(provider.id)).catch(logged("Failed to delete custom provider headers:"));
    useSettingsStore.getState().deleteCustomProvider(provider.id);
  };
  const state = t(active ? "settingsAI.active" : provider.isConfigured ? "settingsAI.configured" : "settingsAI.incomplete");
  return (
    <div className={`rounded border bg-panel ${active ? "border-accent/50" : "border-border"}`} data-testid={`custom-provider-${provider.id}`} data-provider-id={provider.id}>
      <button
        type="button"
        className="flex w-full items-center gap-2 px-3 py-2 text-start text-sm hover:bg-panel-hover"
        onClick={() => useSettingsStore.getState().setActiveProvider(provider.id)}
        data-testid="custom-provider-activate"
      >
        <ProviderIcon id={provider.id} />
        <span className={`h-2 w-2 shrink-0 rounded-full ${provider.isConfigured ? "bg-success" : "bg-border-strong"}`} />
        <span className="min-w-0 flex-1 truncate font-medium">{provider.name}</span>
        <span className="rounded bg-background px-1.5 text-[10px] text-text-muted">{provider.format === "local" ? t("settingsAI.customProvider.badgeLocal") : (FORMAT_BADGES[provider.format] ?? provider.format)}</span>
        <span className={`text-xs ${active ? "text-accent" : provider.isConfigured ? "text-success" : "text-warning"}`} data-testid="custom-provider-state">
          {state}
        </span>
      </button>
      <div className="flex items-center gap-2 border-t border-border px-3 py-1.5 text-xs">
        <span className="min-w-0 flex-1 truncate font-mono text-text-muted">{provider.endpointUrl}</span>
        {confirming ? (
          <>
            <button type="button" className="btn btn-xs bg-error text-white hover:bg-error/80" onClick={() => void remove()} data-testid="custom-provider-confirm-delete">
              {t("dialogs.confirm")}
            </button>
            <button type="button" className="btn btn-xs btn-ghost" onClick={() => setConfirming(false)}>
              {t("dialogs.cancel")}
            </button>
          </>
        ) : (
          <>
            <button type="button" className="btn btn-xs btn-ghost" onClick={onEdit} data-testid="custom-provider-edit">
              {t("settingsAI.edit")}
            </button>
            <button type="button" className="btn btn-xs btn-ghost text-error" onClick={() => setConfirming(true)} data-testid="custom-provider-delete">
              {t("dialogs.delete")}
            </button>
          </>
        )}
      </div>
      {active && (
        <div className="px-3 pb-3">
          <TunablesPanel providerId={provider.id} isCustom />
        </div>
      )}
    </div>
  );
}

export function CustomProvidersSection() {
  const { t } = useTranslation();
  const providers = useSettingsStore((s) => s.customProviders) as unknown as CustomProvider[];
  const activeId = useSettingsStore((s) => s.activeProvider);
  const [dialog, setDialog] = useState<{ edit: CustomProvider | null } | null>(null);
  // Reading the credential store can be slow: only the last Edit pressed opens its dialog.
  const lastEdit = useRef(0);
  const [editError, setEditError] = useState<string | null>(null);
  const edit = async (provider: CustomProvider) => {
    const mine = ++lastEdit.current;
    setEditError(null);
    try {
      const full = await withStoredSecrets(provider);
      if (mine === lastEdit.current) setDialog({ edit: full });
    } catch (failure) {
      if (mine === lastEdit.current) setEditError(t("settingsAI.customProvider.readKeyFailed", { name: provider.name, error: errorText(failure, t("settingsAI.customProvider.unknownError")) }));
    }
  };
  return (
    <>
      {providers.length > 0 && (
        <section className="space-y-1.5" data-testid="custom-providers">
          <div className="text-xs font-medium text-text-muted">{t("settingsAI.customProviders")}</div>
          {providers.map((provider) => (
            <ProviderBox key={provider.id} provider={provider} active={provider.id === activeId} onEdit={() => void edit(provider)} />
          ))}
          {editError && (
            <div className="text-xs text-error" role="alert" data-testid="custom-provider-edit-error">
              {editError}
            </div>
          )}
        </section>
      )}
      <button
        type="button"
        className="flex w-full items-center justify-center gap-1.5 rounded border border-dashed border-border-strong px-3 py-2 text-sm text-text-muted hover:border-accent hover:text-accent"
        onClick={() => {
          lastEdit.current += 1;
          setDialog({ edit: null });
        }}
        data-testid="add-custom-provider"
      >
        <Plus size={14} /> {t("settingsAI.customProvider.addTitle")}
      </button>
      <CustomProviderDialog isOpen={dialog !== null} editProvider={dialog?.edit ?? null} onClose={closeOwn(setDialog, dialog)} onSave={storeCustomProvider} />
    </>
  );
}
