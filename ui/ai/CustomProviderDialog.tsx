// Adds or edits a user-defined provider: an OpenAI-compatible service, a
// local model server, or any endpoint described by a body template and a
// response path. The texts are fixed English.
import { Eye, EyeOff, Loader2, Plus, Server, Trash2, X } from "lucide-react";
import { useState, type ReactNode } from "react";
import { SelectField } from "../settings/dialog/SettingsCard";
import { useModalLayer } from "../controls/modalLayers";
import {
  CUSTOM_FORMATS,
  DEFAULT_CUSTOM_HEADER,
  DEFAULT_RAW_BODY_TEMPLATE,
  DEFAULT_RESPONSE_PATH,
  type CustomFormat,
  type CustomHeader,
  type CustomProvider,
} from "./customProviders";
import { holdDialogFocus } from "../controls/dialogFocus";

export interface CustomProviderDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onSave: (record: CustomProvider) => Promise<void> | void;
  editProvider?: CustomProvider | null;
}

interface Draft {
  name: string;
  format: CustomFormat;
  endpointUrl: string;
  apiKey: string;
  model: string;
  httpMethod: "POST" | "PUT";
  customHeaders: CustomHeader[];
  requestBodyTemplate: string;
  responsePath: string;
}

function draftOf(record: CustomProvider | null | undefined): Draft {
  return {
    name: record?.name ?? "",
    format: record?.format ?? "openai",
    endpointUrl: record?.endpointUrl ?? "",
    apiKey: record?.apiKey ?? "",
    model: record?.model ?? "",
    httpMethod: record?.httpMethod ?? "POST",
    customHeaders: record?.customHeaders?.map((h) => ({ ...h })) ?? [{ ...DEFAULT_CUSTOM_HEADER }],
    requestBodyTemplate: record?.requestBodyTemplate ?? DEFAULT_RAW_BODY_TEMPLATE,
    responsePath: record?.responsePath ?? DEFAULT_RESPONSE_PATH,
  };
}

/** The first thing wrong with a draft, in the order the form shows it. */
export function customProviderDraftError(draft: Pick<Draft, "name" | "endpointUrl" | "model" | "format" | "requestBodyTemplate" | "responsePath">): string | null {
  if (!draft.name.trim()) return "Provider name is required.";
  const url = draft.endpointUrl.trim();
  if (!url) return "Endpoint URL is required.";
  if (!/^https?:\/\//i.test(url)) return "Endpoint URL must start with http:// or https://";
  if (!draft.model.trim()) return "Model is required.";
  if (draft.format === "raw" && !draft.requestBodyTemplate.trim()) return "Request body template is required.";
  if (draft.format === "raw" && !draft.responsePath.trim()) return "Response path is required.";
  return null;
}

function recordOf(draft: Draft, id: string): CustomProvider {
  const record: CustomProvider = {
    id,
    name: draft.name.trim(),
    format: draft.format,
    endpointUrl: draft.endpointUrl.trim(),
    model: draft.model.trim(),
    isConfigured: true,
  };
  const key = draft.apiKey.trim();
  if (key) record.apiKey = key;
  if (draft.format === "raw") {
    record.httpMethod = draft.httpMethod;
    record.customHeaders = draft.customHeaders.filter((h) => h.key.trim());
    record.requestBodyTemplate = draft.requestBodyTemplate;
    record.responsePath = draft.responsePath.trim();
  }
  return record;
}

const URL_PLACEHOLDERS: Record<CustomFormat, string> = {
  local: "http://localhost:11434/v1",
  raw: "https://api.example.com/v1/chat",
  openai: "https://api.groq.com/openai/v1",
};
const URL_HINTS: Record<CustomFormat, string> = {
  local: "Local server URL (usually localhost with a port)",
  raw: "The full URL to send requests to",
  openai: "The base URL for the API",
};
const MODEL_PLACEHOLDERS: Record<CustomFormat, string> = { local: "llama3.1:70b", raw: "my-custom-model", openai: "llama-3.1-70b-versatile" };

const inputClass = "w-full rounded border border-border bg-background px-2 py-1.5 text-sm text-text placeholder:text-text-subtle";

function Row({ label, hint, children }: { label: ReactNode; hint?: string; children: ReactNode }) {
  return (
    <label className="block space-y-1">
      <span className="text-xs font-medium text-text">{label}</span>
      {children}
      {hint && <span className="block text-[11px] text-text-muted">{hint}</span>}
    </label>
  );
}

const required = <span className="text-error"> *</span>;

export function CustomProviderDialog({ isOpen, onClose, onSave, editProvider }: CustomProviderDialogProps) {
  const [draft, setDraft] = useState<Draft>(() => draftOf(editProvider));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [showValues, setShowValues] = useState(false);
  const [shownFor, setShownFor] = useState<{ isOpen: boolean; editProvider: CustomProvider | null | undefined }>({ isOpen, editProvider });
  useModalLayer(isOpen, onClose);

  // Reset while rendering, not in an effect: the dialog's first frame must never
  // show the draft of the previous opening (another provider's key, say) under
  // this provider's title, where a quick save would store it.
  if (shownFor.isOpen !== isOpen || shownFor.editProvider !== editProvider) {
    setShownFor({ isOpen, editProvider });
    if (isOpen) {
      setDraft(draftOf(editProvider));
      setError(null);
      setSaving(false);
      setShowValues(false);
    }
  }

  if (!isOpen) return null;
  const editing = !!editProvider;
  const raw = draft.format === "raw";
  const local = draft.format === "local";
  const set = <K extends keyof Draft>(field: K, value: Draft[K]) => setDraft((d) => ({ ...d, [field]: value }));
  const setHeader = (index: number, patch: Partial<CustomHeader>) =>
    setDraft((d) => ({ ...d, customHeaders: d.customHeaders.map((h, i) => (i === index ? { ...h, ...patch } : h)) }));

  const save = async () => {
    const problem = customProviderDraftError(draft);
    if (problem) return setError(problem);
    setError(null);
    setSaving(true);
    try {
      await onSave(recordOf(draft, editProvider?.id ?? crypto.randomUUID()));
      onClose();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="fixed inset-0 z-[60] flex items-center justify-center bg-black/60 p-4" data-testid="custom-provider-dialog">
      <div ref={holdDialogFocus} role="dialog" aria-modal="true" aria-label={editing ? "Edit Custom Provider" : "Add Custom Provider"} className="flex max-h-full w-full max-w-lg flex-col rounded-lg border border-border bg-panel shadow-modal">
        <div className="flex items-center gap-3 border-b border-border px-5 py-3">
          <div className="rounded-md bg-accent/15 p-2 text-accent">
            <Server size={16} />
          </div>
          <h2 className="flex-1 text-base font-semibold text-text">{editing ? "Edit Custom Provider" : "Add Custom Provider"}</h2>
          <button type="button" className="text-text-muted hover:text-text" aria-label="Cancel" onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <div className="min-h-0 flex-1 space-y-3 overflow-y-auto px-5 py-4">
          <Row label={<>Provider Name{required}</>}>
            <input className={inputClass} value={draft.name} placeholder="e.g., My Ollama, Company Azure Endpoint" onChange={(e) => set("name", e.target.value)} data-testid="cp-name" />
          </Row>
          <div className="space-y-1">
            <span className="text-xs font-medium text-text">API Format</span>
            <div className="grid grid-cols-3 gap-2">
              {(Object.keys(CUSTOM_FORMATS) as CustomFormat[]).map((format) => (
                <button
                  key={format}
                  type="button"
                  aria-pressed={draft.format === format}
                  className={`rounded border px-2 py-1.5 text-xs ${draft.format === format ? "border-accent bg-accent/15 text-accent" : "border-border bg-background text-text hover:bg-panel-hover"}`}
                  onClick={() => set("format", format)}
                  data-testid={`cp-format-${format}`}
                >
                  {CUSTOM_FORMATS[format]}
                </button>
              ))}
            </div>
          </div>
          <Row label={<>{raw ? "Request URL" : "Endpoint URL"}{required}</>} hint={URL_HINTS[draft.format]}>
            <input className={`${inputClass} font-mono`} value={draft.endpointUrl} placeholder={URL_PLACEHOLDERS[draft.format]} onChange={(e) => set("endpointUrl", e.target.value)} data-testid="cp-url" />
          </Row>
          <Row label={<>API Key {local ? <span className="font-normal text-text-muted">(optional)</span> : <span className="text-error">*</span>}</>} hint={local ? "Most local AI servers don't require an API key" : undefined}>
            <input
              type="password"
              className={`${inputClass} font-mono`}
              value={draft.apiKey}
              autoComplete="off"
              placeholder={local ? "Leave empty if not required" : "sk-..."}
              onChange={(e) => set("apiKey", e.target.value)}
              data-testid="cp-key"
            />
          </Row>
          <Row label={<>{raw ? "Model identifier" : "Model"}{required}</>} hint={raw ? "The model name to use in the {{MODEL}} placeholder" : undefined}>
            <input className={`${inputClass} font-mono`} value={draft.model} placeholder={MODEL_PLACEHOLDERS[draft.format]} onChange={(e) => set("model", e.target.value)} data-testid="cp-model" />
          </Row>
          {raw && (
            <>
              <Row label="Method">
                <SelectField className="w-full" value={draft.httpMethod} onChange={(e) => set("httpMethod", e.target.value as "POST" | "PUT")} data-testid="cp-method">
                  <option value="POST">POST</option>
                  <option value="PUT">PUT</option>
                </SelectField>
              </Row>
              <div className="space-y-1">
                <div className="flex items-center gap-1.5">
                  <span className="text-xs font-medium text-text">Custom Headers</span>
                  {/* Header values often carry credentials: hidden like the key unless asked for. */}
                  <button type="button" className="text-text-muted hover:text-text" title={showValues ? "Hide values" : "Show values"} aria-label={showValues ? "Hide values" : "Show values"} onClick={() => setShowValues(!showValues)} data-testid="cp-show-header-values">
                    {showValues ? <EyeOff size={12} /> : <Eye size={12} />}
                  </button>
                </div>
                {draft.customHeaders.map((header, index) => (
                  <div key={index} className="flex gap-1.5" data-testid="cp-header">
                    <input className={`${inputClass} font-mono`} value={header.key} placeholder="Key" onChange={(e) => setHeader(index, { key: e.target.value })} data-testid="cp-header-key" />
                    <input type={showValues ? "text" : "password"} autoComplete="off" className={`${inputClass} font-mono`} value={header.value} placeholder="Value" onChange={(e) => setHeader(index, { value: e.target.value })} data-testid="cp-header-value" />
                    <button
                      type="button"
                      className="px-1 text-text-muted hover:text-error"
                      aria-label="Remove"
                      title="Remove"
                      onClick={() => setDraft((d) => ({ ...d, customHeaders: d.customHeaders.filter((_, i) => i !== index) }))}
                    >
                      <Trash2 size={14} />
                    </button>
                  </div>
                ))}
                <button type="button" className="btn btn-xs btn-ghost" onClick={() => set("customHeaders", [...draft.customHeaders, { key: "", value: "" }])} data-testid="cp-add-header">
                  <Plus size={12} /> Add Header
                </button>
              </div>
              <Row label={<>Request Body Template (JSON){required}</>} hint="Use {{MODEL}}, {{SYSTEM_PROMPT}}, and {{USER_PROMPT}} as placeholders.">
                <textarea className={`${inputClass} font-mono text-xs`} rows={8} value={draft.requestBodyTemplate} onChange={(e) => set("requestBodyTemplate", e.target.value)} data-testid="cp-template" />
              </Row>
              <Row label={<>Response Text Path{required}</>} hint="JSONPath to extract the response text from the API response">
                <input className={`${inputClass} font-mono`} value={draft.responsePath} placeholder={DEFAULT_RESPONSE_PATH} onChange={(e) => set("responsePath", e.target.value)} data-testid="cp-response-path" />
              </Row>
            </>
          )}
          {error && (
            <div className="whitespace-pre-wrap rounded-md bg-error/10 px-3 py-2 text-xs text-error" role="alert" data-testid="cp-error">
              {error}
            </div>
          )}
        </div>
        <div className="flex justify-end gap-2 border-t border-border px-5 py-3">
          <button type="button" className="btn btn-sm btn-ghost" onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="btn btn-sm btn-primary" disabled={saving} onClick={() => void save()} data-testid="cp-save">
            {saving && <Loader2 size={14} className="animate-spin" />}
            {editing ? "Save Changes" : "Save Provider"}
          </button>
        </div>
      </div>
    </div>
  );
}
