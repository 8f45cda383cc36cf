// What the status bar says about the AI provider that reviews will use:
// its label and whether it counts as connected.
import type { TFunction } from "i18next";
import type { ModelInfo as CatalogueModel } from "../ai/modelCatalogue";
import type { AiProviderEntry, CustomProvider } from "../settings/aiReviewDefaults";

export interface ProviderStatusInput {
  activeProvider: string | null | undefined;
  aiProviders: AiProviderEntry[];
  providerModels: Record<string, string>;
  customProviders: CustomProvider[];
  cliAuthenticated: boolean;
  /** False once the check found no Claude Code program; absent counts as found. */
  cliAvailable?: boolean;
  cliChecking: boolean;
  catalogue: Readonly<Record<string, readonly CatalogueModel[]>>;
}

export interface ProviderStatus {
  label: string;
  connected: boolean;
}

function hasKey(providers: AiProviderEntry[], key: string): boolean {
  return providers.some((p) => p.provider === key && (p.isConfigured || (p.apiKey ?? "") !== ""));
}

/** The catalogue name of the model chosen for `key`, empty for a model typed or fetched by the user. */
export function modelName(input: ProviderStatusInput, key: string): string {
  const chosen = input.providerModels[key];
  return input.catalogue[key]?.find((m) => m.id === chosen)?.name ?? "";
}

function withModel(name: string, model: string): string {
  return model ? `${name} (${model})` : name;
}

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export function providerStatus(input: ProviderStatusInput, t: TFunction): ProviderStatus {
  const active = input.activeProvider;
  if (!active) return { label: t("statusBar.notConfigured"), connected: false };
  if (active === "claude-cli") {
    if (input.cliChecking) return { label: t("statusBar.cliChecking"), connected: input.cliAuthenticated };
    // A program that is missing cannot be signed in to: name what is actually wrong.
    if (input.cliAvailable === false) return { label: t("statusBar.cliNotInstalled"), connected: false };
    if (!input.cliAuthenticated) return { label: t("statusBar.cliNotSignedIn"), connected: false };
    return { label: withModel("Claude CLI", modelName(input, "claude")), connected: true };
  }
  if (active === "claude-api") {
    if (!hasKey(input.aiProviders, "claude")) {
      return { label: t("statusBar.apiNoKey", { provider: "Claude API" }), connected: false };
    }
    return { label: withModel("Claude API", modelName(input, "claude")), connected: true };
  }
  const custom = input.customProviders.find((p) => p.id === active);
  if (custom) return { label: String(custom.name ?? ""), connected: custom.isConfigured === true };
  if (!hasKey(input.aiProviders, active)) return { label: `${capitalised(active)} (no key)`, connected: false };
  return { label: withModel(capitalised(active), modelName(input, active)), connected: true };
}
