// Where each built-in provider's API lives. The public API hosts by default;
// configuration (and the tests, which point them at local fake servers) may
// replace them.

export type BuiltInProviderKey = "claude" | "openai" | "gemini" | "deepseek" | "mistral";

export const DEFAULT_PROVIDER_HOSTS: Readonly<Record<BuiltInProviderKey, string>> = {
  claude: "https://api.anthropic.com",
  openai: "https://api.openai.com",
  gemini: "https://generativelanguage.googleapis.com",
  deepseek: "https://api.deepseek.com",
  mistral: "https://api.mistral.ai",
};

const hosts: Record<BuiltInProviderKey, string> = { ...DEFAULT_PROVIDER_HOSTS };

/** The base address (scheme, host, optional port) of a provider, without a trailing "/". */
export function providerHost(key: BuiltInProviderKey): string {
  return hosts[key].replace(/\/+$/, "");
}

export function setProviderHost(key: BuiltInProviderKey, base: string | null): void {
  hosts[key] = base ?? DEFAULT_PROVIDER_HOSTS[key];
}

export function providerUrl(key: BuiltInProviderKey, path: string): string {
  return providerHost(key) + path;
}
