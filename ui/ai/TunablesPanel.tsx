// A provider's effort on the AI settings page: the three presets or Custom,
// and in custom mode the request parameters the provider understands.
import { Gauge } from "lucide-react";
import { useTranslation } from "react-i18next";
import { SelectField } from "../settings/dialog/SettingsCard";
import { useSettingsStore } from "../settings/settingsStore";
import {
  EFFORT_VALUES,
  effortDescriptionKey,
  effortPresetPatch,
  getEffortPreset,
  tunableFieldsFor,
  type EffortPreset,
  type ProviderTunables,
  type TunableField,
} from "./tunables";

const PRESETS: readonly EffortPreset[] = ["fast", "balanced", "thorough", "custom"];
const NOTHING_STORED: ProviderTunables = {};

type NumberField = Exclude<TunableField, "effort" | "thinking">;

interface NumberSpec {
  label: string;
  hint: string;
  min?: number;
  max?: number;
  step?: number;
  placeholder: (t: (key: string) => string, id: string) => string;
}

const NUMBER_FIELDS: Record<NumberField, NumberSpec> = {
  thinkingBudget: { label: "settingsAI.thinkingBudget", hint: "settingsAI.thinkingBudgetHint", min: -1, step: 1, placeholder: (t) => t("settingsAI.auto") },
  temperature: { label: "settingsAI.temperature", hint: "settingsAI.temperatureHint", min: 0, max: 2, step: 0.1, placeholder: (t) => t("settingsAI.providerDefault") },
  maxOutputTokens: { label: "settingsAI.maxOutputTokens", hint: "settingsAI.maxOutputTokensHint", min: 256, step: 256, placeholder: () => "4096" },
  maxTurns: { label: "settingsAI.maxTurns", hint: "settingsAI.maxTurnsHint", min: 1, max: 100, placeholder: (_t, id) => (id === "claude-cli" ? "30" : "12") },
  timeoutSec: { label: "settingsAI.timeout", hint: "settingsAI.timeoutHint", min: 10, step: 10, placeholder: (t) => t("settingsAI.providerDefault") },
};

/** What a typed number does to the record: blank removes the value, text that is no number changes nothing. */
export function numberInputPatch(field: NumberField, typed: string): ProviderTunables | null {
  if (typed.trim() === "") return { [field]: undefined };
  const value = Number(typed);
  return Number.isFinite(value) ? { [field]: value } : null;
}

function Field({ label, hint, children }: { label: string; hint?: string; children: React.ReactNode }) {
  return (
    <label className="block space-y-0.5">
      <span className="text-xs font-medium">{label}</span>
      {children}
      {hint && <span className="block text-[10px] text-text-muted">{hint}</span>}
    </label>
  );
}

export function TunablesPanel({ providerId, isCustom = false }: { providerId: string; isCustom?: boolean }) {
  const { t } = useTranslation();
  const agentic = useSettingsStore((s) => s.agenticReviewEnabled);
  const record = useSettingsStore((s) => (s.providerTunables[providerId] as ProviderTunables | undefined) ?? NOTHING_STORED);
  const fields = tunableFieldsFor(providerId, isCustom, agentic);
  if (fields.length === 0) return null;
  const preset = getEffortPreset(record);
  const store = (patch: ProviderTunables) => useSettingsStore.getState().setProviderTunable(providerId, patch as never);

  const inputClass = "w-full rounded border border-border bg-background px-2 py-1 text-xs";
  const renderField = (field: TunableField) => {
    if (field === "effort") {
      return (
        <Field key={field} label={t("settingsAI.effort")}>
          <SelectField className="w-full" value={record.effort ?? ""} onChange={(e) => store({ effort: e.target.value || undefined })} data-testid="tunable-effort">
            <option value="">{t("settingsAI.providerDefault")}</option>
            {(EFFORT_VALUES[providerId] ?? []).map((value) => (
              <option key={value} value={value}>
                {value}
              </option>
            ))}
          </SelectField>
        </Field>
      );
    }
    if (field === "thinking") {
      return (
        <label key={field} className="col-span-2 flex items-center gap-2 text-xs">
          <input type="checkbox" checked={record.thinking !== false} onChange={(e) => store({ thinking: e.target.checked ? undefined : false })} data-testid="tunable-thinking" />
          <span className="font-medium">{t("settingsAI.thinking")}</span>
          <span className="text-text-muted">{t("settingsAI.thinkingHint")}</span>
        </label>
      );
    }
    const spec = NUMBER_FIELDS[field];
    const value = record[field];
    return (
      <Field key={field} label={t(spec.label)} hint={t(spec.hint)}>
        <input
          type="number"
          className={`${inputClass} font-mono`}
          min={spec.min}
          max={spec.max}
          step={spec.step}
          placeholder={spec.placeholder(t, providerId)}
          value={typeof value === "number" ? String(value) : ""}
          onChange={(e) => {
            const patch = numberInputPatch(field, e.target.value);
            if (patch) store(patch);
          }}
          data-testid={`tunable-${field}`}
        />
      </Field>
    );
  };

  return (
    <div className="space-y-2 border-t border-border pt-3" data-testid="tunables-panel">
      <div className="flex items-center gap-2">
        <Gauge size={14} className="text-text-muted" />
        <span className="flex-1 text-xs font-medium">{t("settingsAI.effortLabel")}</span>
        <div className="flex overflow-hidden rounded border border-border" role="group">
          {PRESETS.map((name) => (
            <button
              key={name}
              type="button"
              aria-pressed={preset === name}
              className={`px-2.5 py-1 text-xs ${preset === name ? "bg-accent text-[var(--color-accent-foreground)]" : "bg-background text-text hover:bg-panel-hover"}`}
              onClick={() => store(effortPresetPatch(providerId, name, isCustom))}
              data-testid={`effort-${name}`}
            >
              {t(`settingsAI.effortPresets.${name}`)}
            </button>
          ))}
        </div>
      </div>
      <p className="text-xs text-text-muted" data-testid="effort-description">
        {t(effortDescriptionKey(providerId, preset, isCustom))}
      </p>
      {preset === "custom" && <div className="grid grid-cols-2 gap-x-3 gap-y-2">{fields.map(renderField)}</div>}
    </div>
  );
}
