// The built-in providers' API hosts may be replaced by configuration: the
// settings folder's "quorvane-provider-hosts" file, an object from provider
// key to base address (a gateway, a proxy, or a local fake in tests). An
// address that is not https, or plain http beyond this machine and the
// private networks, is ignored, so a key never crosses the internet in the clear.
import { command } from "../lib/commands";
import { noteUnreadableFile } from "../settings/loadNotices";
import { isPlainHttpAllowed } from "./addressPolicy";
import { DEFAULT_PROVIDER_HOSTS, setProviderHost, type BuiltInProviderKey } from "./providerHosts";

export const PROVIDER_HOSTS_FILE = "quorvane-provider-hosts";

/** How the back-end's failure for a configuration it set aside (another user's, or others can change it) names the copy. */
const SET_ASIDE_AS = "; it was set aside as ";

/**
 * A configuration the back-end refused to read and moved aside is told in the
 * start's notice with the place it was kept; the public hosts are used.
 */
function noteSetAside(failure: unknown): void {
  const text = typeof failure === "string" ? failure : failure instanceof Error ? failure.message : "";
  const at = text.lastIndexOf(SET_ASIDE_AS);
  if (at < 0) return;
  const keptAs = text.slice(at + SET_ASIDE_AS.length);
  if (keptAs === "") return;
  noteUnreadableFile({ storeName: PROVIDER_HOSTS_FILE, reason: text.slice(0, at), keptAs, startedFrom: "defaults" });
}

function usableBase(value: unknown): string | null {
  if (typeof value !== "string") return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return null;
  }
  if (url.protocol === "https:" || isPlainHttpAllowed(value)) return `${url.protocol}//${url.host}`;
  return null;
}

/** Applies the configured hosts; a missing or unreadable file keeps the public ones. Returns the keys replaced. */
export async function loadProviderHosts(): Promise<BuiltInProviderKey[]> {
  let parsed: unknown;
  try {
    const text = await command("read_settings_file", { storeName: PROVIDER_HOSTS_FILE });
    if (!text) return [];
    parsed = JSON.parse(text);
  } catch (failure) {
    console.error("Provider host configuration unreadable:", failure);
    noteSetAside(failure);
    return [];
  }
  if (parsed === null || typeof parsed !== "object") return [];
  const replaced: BuiltInProviderKey[] = [];
  for (const key of Object.keys(DEFAULT_PROVIDER_HOSTS) as BuiltInProviderKey[]) {
    const base = usableBase((parsed as Record<string, unknown>)[key]);
    if (base) {
      setProviderHost(key, base);
      replaced.push(key);
    } else if ((parsed as Record<string, unknown>)[key] !== undefined) {
      console.error(`Provider host for ${key} ignored: only https, or http to this machine or a private network`);
    }
  }
  return replaced;
}
