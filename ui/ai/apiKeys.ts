// The page's side of the credential store: wrappers of the key commands and
// the lookup of a provider's key when a request needs it.
import { invoke } from "../lib/invoke";
import { forgetKeyInKeychain, noteKeyInKeychain } from "../settings/keychainCopies";
import { useSettingsStore } from "../settings/settingsStore";

/** Stores a key; once the store has it (read back equal), the settings file no longer keeps it. */
export async function setApiKey(provider: string, key: string): Promise<null> {
  await invoke<null>("set_api_key", { provider, key });
  noteKeyInKeychain(provider, key);
  return null;
}
export async function getApiKey(provider: string): Promise<string | null> {
  const key = (await invoke<string | null>("get_api_key", { provider })) ?? null;
  if (key) noteKeyInKeychain(provider, key);
  return key;
}
export async function deleteApiKey(provider: string): Promise<null> {
  await invoke<null>("delete_api_key", { provider });
  forgetKeyInKeychain(provider);
  return null;
}

/** The credential-store id of a custom provider's key. */
export const customProviderKeyId = (id: string) => `custom:${id}`;

/** The key of a built-in provider: the one in memory, else the credential store's (then kept in memory). */
export async function resolveApiKey(provider: string): Promise<string | undefined> {
  const store = useSettingsStore.getState();
  const entry = store.aiProviders.find((p) => p.provider === provider);
  if (entry?.apiKey) return entry.apiKey;
  let stored: string | null = null;
  try {
    stored = await getApiKey(provider);
  } catch {
    stored = null;
  }
  if (!stored) return undefined;
  useSettingsStore.getState().setAIProvider({ provider, apiKey: stored, isConfigured: true });
  return stored;
}
