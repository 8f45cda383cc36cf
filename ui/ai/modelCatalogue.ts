// The built-in model lists by provider key. Each entry's `id` is what the
// settings store keeps in `providerModels`; `name` is what views show.
export interface CatalogueModel {
  id: string;
  name: string;
  description?: string;
}

export const MODEL_CATALOGUE: Record<string, readonly CatalogueModel[]> = {
  claude: [
    { id: "claude-opus-4-6", name: "Claude Opus 4.6" },
    { id: "claude-sonnet-4-6", name: "Claude Sonnet 4.6" },
    { id: "claude-haiku-4-5", name: "Claude Haiku 4.5" },
  ],
  openai: [
    { id: "gpt-4o", name: "GPT-4o" },
    { id: "gpt-4o-mini", name: "GPT-4o mini" },
    { id: "o3-mini", name: "o3-mini" },
  ],
  gemini: [
    { id: "gemini-2.0-flash", name: "Gemini 2.0 Flash" },
    { id: "gemini-2.5-pro", name: "Gemini 2.5 Pro" },
  ],
  deepseek: [
    { id: "deepseek-v4-flash", name: "DeepSeek V4 Flash" },
    { id: "deepseek-reasoner", name: "DeepSeek Reasoner" },
  ],
  mistral: [
    { id: "codestral-latest", name: "Codestral" },
    { id: "mistral-large-latest", name: "Mistral Large" },
  ],
};
