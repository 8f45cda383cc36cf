// The built-in providers by key.
import { claudeProvider } from "./providers/claudeProvider";
import { deepseekProvider, mistralProvider } from "./providers/chatCompletionsProvider";
import { geminiProvider } from "./providers/geminiProvider";
import { openaiProvider } from "./providers/openaiProvider";
import type { AiProvider } from "./providers/providerTypes";

export type { AiProvider };

export const PROVIDER_REGISTRY: Readonly<Record<string, AiProvider>> = {
  claude: claudeProvider,
  openai: openaiProvider,
  gemini: geminiProvider,
  deepseek: deepseekProvider,
  mistral: mistralProvider,
};

export function getProvider(key: string): AiProvider | undefined {
  return Object.prototype.hasOwnProperty.call(PROVIDER_REGISTRY, key) ? PROVIDER_REGISTRY[key] : undefined;
}
