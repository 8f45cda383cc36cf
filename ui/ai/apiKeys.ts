// The page's side of the credential store: wrappers of the key commands and
// the lookup of a provider's key when a request needs it.
import { command, type CommandArgs } from "../lib/commands";
import { forgetKeyInKeychain, noteKeyInKeychain } from "../settings/keychainCopies";
import { useSettingsStore } from "../settings/settingsStore";
import { DEFAULT_PROVIDER_HOSTS, providerHost, type BuiltInProviderKey } from "./providerHosts";

/** The origin of an address, or undefined when it is none. */
function originOf(address: string | undefined): string | undefined {
  if (!address) return undefined;
  try {
    const origin = new URL(address).origin;
    return origin === "null" ? undefined : origin;
  } catch {
    return undefined;
  }
}

/**
 * The host a provider's key is for: a built-in provider's configured host, a
 * custom provider's endpoint (its header values go there too). The back-end
 * sends the key to no other host.
 */
export function keyHost(provider: string): string | undefined {
  if (Object.prototype.hasOwnProperty.call(DEFAULT_PROVIDER_HOSTS, provider)) return providerHost(provider as BuiltInProviderKey);
  const custom = /^custom:(.+?)(:headers)?$/.exec(provider);
  if (!custom) return undefined;
  const record = (useSettingsStore.getState().customProviders as unknown as { id: string; endpointUrl?: string }[]).find(
    (p) => p.id === custom[1],
  );
  return originOf(record?.endpointUrl);
}

/** Stores a key for `host`; once the store has it (read back equal), the settings file no longer keeps it. */
export async function setApiKey(provider: string, key: string, host: string | undefined = keyHost(provider)): Promise<null> {
  const args: CommandArgs<"set_api_key"> = { provider, key };
  const origin = originOf(host);
  if (origin) args.host = origin;
  await command("set_api_key", args);
  noteKeyInKeychain(provider, key);
  return null;
}
export async function getApiKey(provider: string): Promise<string | null> {
  const key = (await command("get_api_key", { provider })) ?? null;
  if (key) noteKeyInKeychain(provider, key);
  return key;
}
export async function deleteApiKey(provider: string): Promise<null> {
  await command("delete_api_key", { provider });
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
