// The built-in providers, their known models with prices, the model each
// provider uses and what a request costs.
import { useSettingsStore } from "../settings/settingsStore";
import type { BuiltInProviderKey } from "./providerHosts";

export interface ModelPricing {
  /** US dollars per million tokens. */
  input: number;
  output: number;
}

export interface ModelInfo {
  id: string;
  name: string;
  description?: string;
  pricing?: ModelPricing;
  recommended?: boolean;
}

export interface ProviderInfo {
  name: BuiltInProviderKey;
  displayName: string;
  description: string;
  color: string;
  authMethods: readonly ("cli" | "api")[];
  available: boolean;
}

function info(name: BuiltInProviderKey, displayName: string, description: string, color: string, authMethods: ProviderInfo["authMethods"]): ProviderInfo {
  return { name, displayName, description, color, authMethods, available: true };
}

export const PROVIDER_INFO: Readonly<Record<BuiltInProviderKey, ProviderInfo>> = {
  claude: info("claude", "Claude (Anthropic)", "Best quality code review", "#cc785c", ["cli", "api"]),
  openai: info("openai", "GPT-4 (OpenAI)", "Fast and capable", "#10a37f", ["api"]),
  gemini: info("gemini", "Gemini (Google)", "Google's latest model", "#4285f4", ["api"]),
  deepseek: info("deepseek", "DeepSeek Coder", "Specialized for code", "#0066ff", ["api"]),
  mistral: info("mistral", "Codestral (Mistral)", "Mistral's code model", "#ff7000", ["api"]),
};

function model(id: string, name: string, description: string, input: number, output: number, recommended = false): ModelInfo {
  const entry: ModelInfo = { id, name, description, pricing: { input, output } };
  if (recommended) entry.recommended = true;
  return entry;
}

export const MODEL_CATALOGUE: Readonly<Record<BuiltInProviderKey, readonly ModelInfo[]>> = {
  claude: [
    model("claude-opus-4-6", "Claude Opus 4.6", "Most capable, best for complex analysis", 15, 75),
    model("claude-sonnet-4-6", "Claude Sonnet 4.6", "Balanced quality and speed", 3, 15, true),
    model("claude-haiku-4-5-20251001", "Claude Haiku 4.5", "Fastest, most affordable", 1, 5),
  ],
  openai: [
    model("gpt-4o", "GPT-4o", "Latest, most capable", 2.5, 10, true),
    model("gpt-4o-mini", "GPT-4o Mini", "Faster and cheaper", 0.15, 0.6),
    model("o1", "o1", "Advanced reasoning model", 15, 60),
  ],
  gemini: [
    model("gemini-2.5-flash", "Gemini 2.5 Flash", "Fast and efficient with thinking", 0.15, 0.6, true),
    model("gemini-2.5-pro", "Gemini 2.5 Pro", "Best quality, advanced reasoning", 1.25, 10),
  ],
  deepseek: [
    model("deepseek-v4-flash", "DeepSeek V4 Flash", "Fast general/coding model (1M context)", 0.14, 0.28, true),
    model("deepseek-v4-pro", "DeepSeek V4 Pro", "Thinking model for harder problems", 0.14, 0.28),
  ],
  mistral: [
    model("codestral-latest", "Codestral", "Code-specialized model", 0.3, 0.9, true),
    model("mistral-large-latest", "Mistral Large", "Most capable Mistral", 2, 6),
  ],
};

export const FALLBACK_PRICING: Readonly<Record<BuiltInProviderKey, ModelPricing>> = {
  claude: { input: 3, output: 15 },
  openai: { input: 2.5, output: 10 },
  gemini: { input: 0.15, output: 0.6 },
  deepseek: { input: 0.14, output: 0.28 },
  mistral: { input: 0.3, output: 0.9 },
};

export const DEFAULT_MODELS: Readonly<Record<BuiltInProviderKey, string>> = {
  claude: "claude-sonnet-4-6",
  openai: "gpt-4o",
  gemini: "gemini-2.5-flash",
  deepseek: "deepseek-v4-flash",
  mistral: "codestral-latest",
};

export const DEEPSEEK_MODEL_ALIASES: Readonly<Record<string, string>> = {
  "deepseek-chat": "deepseek-v4-flash",
  "deepseek-coder": "deepseek-v4-flash",
  "deepseek-reasoner": "deepseek-v4-pro",
};

export const CUSTOM_MODEL_MARKER = "__custom__";

/** The model a provider uses: the chosen one, the typed one behind "__custom__", else the default. */
export function getSelectedModel(key: BuiltInProviderKey): string {
  const { providerModels, customModelIds } = useSettingsStore.getState();
  let chosen = providerModels[key] ?? "";
  if (chosen === CUSTOM_MODEL_MARKER) chosen = customModelIds[key] ?? "";
  const selected = chosen || DEFAULT_MODELS[key];
  return key === "deepseek" ? DEEPSEEK_MODEL_ALIASES[selected] ?? selected : selected;
}

export function modelPricing(key: BuiltInProviderKey, modelId: string): ModelPricing {
  return MODEL_CATALOGUE[key].find((m) => m.id === modelId)?.pricing ?? FALLBACK_PRICING[key];
}

/** US dollars, rounded half up to four decimal places. */
export function costOf(pricing: ModelPricing, inputTokens: number, outputTokens: number): number {
  const dollars = (inputTokens / 1_000_000) * pricing.input + (outputTokens / 1_000_000) * pricing.output;
  return Math.round(dollars * 10_000 + 1e-9) / 10_000;
}
