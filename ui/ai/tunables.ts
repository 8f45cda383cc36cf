// Per-provider effort: three presets or a custom set of request parameters,
// resolved into the values a review or a follow-up uses.
import { useSettingsStore } from "../settings/settingsStore";

export type EffortPreset = "fast" | "balanced" | "thorough" | "custom";

export interface ProviderTunables {
  effortPreset?: EffortPreset;
  effort?: string;
  thinking?: boolean;
  thinkingBudget?: number;
  maxOutputTokens?: number;
  temperature?: number;
  maxTurns?: number;
  timeoutSec?: number;
}

export interface ResolvedTunables extends Omit<ProviderTunables, "effortPreset"> {
  preset: EffortPreset;
}

export type TunableField = "effort" | "thinking" | "thinkingBudget" | "temperature" | "maxOutputTokens" | "maxTurns" | "timeoutSec";
type PresetValues = Omit<ProviderTunables, "effortPreset">;

export const REVIEW_MAX_TOKENS = 4096;
export const FOLLOW_UP_MAX_TOKENS = 2048;
export const CLI_DEFAULT_MAX_TURNS = 30;
export const API_DEFAULT_MAX_TURNS = 12;
/** The largest turn budget the settings offer. */
export const MAX_TURNS_LIMIT = 100;

export const EFFORT_PRESETS: Record<string, Record<"fast" | "balanced" | "thorough", PresetValues>> = {
  "claude-api": {
    fast: { effort: "low", thinking: true, maxOutputTokens: 4096, maxTurns: 8 },
    balanced: { thinking: true },
    thorough: { effort: "xhigh", thinking: true, maxOutputTokens: 16384, maxTurns: 24, timeoutSec: 240 },
  },
  openai: {
    fast: { effort: "low", maxOutputTokens: 4096, maxTurns: 8 },
    balanced: {},
    thorough: { effort: "high", maxOutputTokens: 16384, maxTurns: 24, timeoutSec: 240 },
  },
  gemini: {
    fast: { thinkingBudget: 0, maxOutputTokens: 4096, maxTurns: 8 },
    balanced: {},
    thorough: { thinkingBudget: -1, maxOutputTokens: 16384, maxTurns: 24, timeoutSec: 240 },
  },
  "claude-cli": {
    fast: { maxTurns: 15, timeoutSec: 300 },
    balanced: {},
    thorough: { maxTurns: 60, timeoutSec: 1200 },
  },
  deepseek: {
    fast: { maxOutputTokens: 4096 },
    balanced: {},
    thorough: { maxOutputTokens: 8192, timeoutSec: 240 },
  },
  mistral: {
    fast: { maxOutputTokens: 4096 },
    balanced: {},
    thorough: { maxOutputTokens: 8192, timeoutSec: 240 },
  },
};

export const GENERIC_EFFORT_PRESETS: Record<"fast" | "balanced" | "thorough", PresetValues> = {
  fast: { maxOutputTokens: 4096 },
  balanced: {},
  thorough: { maxOutputTokens: 8192, timeoutSec: 120 },
};

export const TUNABLE_FIELDS: Record<string, readonly TunableField[]> = {
  "claude-cli": ["maxTurns", "timeoutSec"],
  "claude-api": ["effort", "thinking", "maxOutputTokens", "maxTurns", "timeoutSec"],
  openai: ["effort", "temperature", "maxOutputTokens", "maxTurns", "timeoutSec"],
  gemini: ["thinkingBudget", "temperature", "maxOutputTokens", "maxTurns", "timeoutSec"],
  deepseek: ["temperature", "maxOutputTokens", "maxTurns", "timeoutSec"],
  mistral: ["temperature", "maxOutputTokens", "maxTurns", "timeoutSec"],
};
export const CUSTOM_PROVIDER_TUNABLE_FIELDS: readonly TunableField[] = ["temperature", "maxOutputTokens", "maxTurns", "timeoutSec"];

export const EFFORT_VALUES: Record<string, readonly string[]> = {
  "claude-api": ["low", "medium", "high", "xhigh", "max"],
  openai: ["low", "medium", "high"],
};

export const CUSTOM_TUNABLE_SEEDS: Record<string, PresetValues> = {
  "claude-cli": { maxTurns: 30, timeoutSec: 600 },
  "claude-api": { maxOutputTokens: 4096, maxTurns: 12 },
  openai: { maxOutputTokens: 4096, maxTurns: 12 },
  gemini: { maxOutputTokens: 4096, maxTurns: 12 },
  deepseek: { maxOutputTokens: 4096 },
  mistral: { maxOutputTokens: 4096 },
};
export const CUSTOM_PROVIDER_TUNABLE_SEED: PresetValues = { maxOutputTokens: 4096, timeoutSec: 60 };

const VALUE_FIELDS: readonly TunableField[] = ["effort", "thinking", "thinkingBudget", "maxOutputTokens", "temperature", "maxTurns", "timeoutSec"];

export function getProviderTunables(id: string): ProviderTunables {
  return (useSettingsStore.getState().providerTunables[id] as ProviderTunables | undefined) ?? {};
}

export function hasCustomTunables(record: ProviderTunables): boolean {
  return VALUE_FIELDS.some((field) => record[field] !== undefined && record[field] !== null);
}

export function getEffortPreset(record: ProviderTunables): EffortPreset {
  if (record.effortPreset) return record.effortPreset;
  return hasCustomTunables(record) ? "custom" : "balanced";
}

const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/**
 * Typed values are stored as the user typed them; what a request may carry is
 * decided here: whole numbers where the providers and the back-end expect
 * them, inside the ranges the settings offer. Values that are not numbers are
 * dropped so the consumer's default applies.
 */
function sanitized(values: PresetValues): PresetValues {
  const out: PresetValues = {};
  if (typeof values.effort === "string" && values.effort) out.effort = values.effort;
  if (typeof values.thinking === "boolean") out.thinking = values.thinking;
  if (isNumber(values.thinkingBudget)) out.thinkingBudget = Math.max(-1, Math.round(values.thinkingBudget));
  if (isNumber(values.maxOutputTokens)) out.maxOutputTokens = Math.max(1, Math.round(values.maxOutputTokens));
  if (isNumber(values.temperature)) out.temperature = Math.min(2, Math.max(0, values.temperature));
  if (isNumber(values.maxTurns)) out.maxTurns = Math.min(MAX_TURNS_LIMIT, Math.max(0, Math.round(values.maxTurns)));
  // 0 or less means "no tunable time-out"; anything above rounds to whole seconds, at least one.
  if (isNumber(values.timeoutSec)) out.timeoutSec = values.timeoutSec > 0 ? Math.max(1, Math.round(values.timeoutSec)) : 0;
  return out;
}

export function resolveTunables(id: string): ResolvedTunables {
  const stored = getProviderTunables(id);
  const preset = getEffortPreset(stored);
  if (preset === "custom") {
    const { effortPreset: _preset, ...fields } = stored;
    return { preset, ...sanitized(fields) };
  }
  const table = EFFORT_PRESETS[id] ?? GENERIC_EFFORT_PRESETS;
  return { preset, ...sanitized(table[preset] ?? {}) };
}

export function tunableTimeoutMs(record: Pick<ProviderTunables, "timeoutSec">): number | undefined {
  return isNumber(record.timeoutSec) && record.timeoutSec > 0 ? record.timeoutSec * 1000 : undefined;
}

/** What the settings panel stores when a preset is picked. */
export function effortPresetPatch(id: string, preset: EffortPreset, isCustomProvider: boolean): ProviderTunables {
  if (preset !== "custom" || hasCustomTunables(getProviderTunables(id))) return { effortPreset: preset };
  const seed = isCustomProvider ? CUSTOM_PROVIDER_TUNABLE_SEED : CUSTOM_TUNABLE_SEEDS[id] ?? CUSTOM_PROVIDER_TUNABLE_SEED;
  return { ...seed, effortPreset: "custom" };
}

/** The fields the panel edits in custom mode for a provider. */
export function tunableFieldsFor(id: string, isCustomProvider: boolean, agenticReviewEnabled: boolean): TunableField[] {
  const fields = isCustomProvider ? CUSTOM_PROVIDER_TUNABLE_FIELDS : TUNABLE_FIELDS[id] ?? [];
  return fields.filter((field) => agenticReviewEnabled || field !== "maxTurns");
}

/** The text-table key of a preset's description. */
export function effortDescriptionKey(id: string, preset: EffortPreset, isCustomProvider: boolean): string {
  if (preset === "custom") return "settingsAI.effortCustomDesc";
  const family = !isCustomProvider && ["claude-cli", "claude-api", "openai", "gemini"].includes(id) ? id : "generic";
  return `settingsAI.effortDesc.${family}.${preset}`;
}
