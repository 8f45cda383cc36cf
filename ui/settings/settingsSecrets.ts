// Keys in the settings document and web storage. The settings file (owner-only)
// may hold API keys and custom header values the credential store could not
// take; the web view's local storage, which mirrors the document, never does.
import type { StorageValue } from "zustand/middleware";

type State = Record<string, unknown>;
type Entry = Record<string, unknown>;

const isEntry = (v: unknown): v is Entry => typeof v === "object" && v !== null && !Array.isArray(v);
const entries = (v: unknown): Entry[] | null => (Array.isArray(v) ? v : null);

function withoutKey(entry: unknown): unknown {
  if (!isEntry(entry) || !("apiKey" in entry)) return entry;
  const { apiKey: _key, ...rest } = entry;
  return rest;
}

function withoutHeaderValues(provider: unknown): unknown {
  const rest = withoutKey(provider);
  if (!isEntry(rest) || !Array.isArray(rest.customHeaders)) return rest;
  return { ...rest, customHeaders: rest.customHeaders.map((h) => (isEntry(h) ? { ...h, value: "" } : h)) };
}

/** The settings document as local storage may hold it: no API key, no custom header value. */
export function settingsMirrorForm<S>(document: StorageValue<S>): StorageValue<S> {
  const state = document?.state as State | undefined;
  if (!isEntry(state)) return document;
  const out: State = { ...state };
  const providers = entries(state.aiProviders);
  if (providers) out.aiProviders = providers.map(withoutKey);
  const custom = entries(state.customProviders);
  if (custom) out.customProviders = custom.map(withoutHeaderValues);
  return { ...document, state: out as S };
}

/** Takes the keys and header values the mirror left out back from the file's entry of the same provider. */
export function withSettingsFileSecrets<S>(mirror: StorageValue<S>, file: StorageValue<S> | null): StorageValue<S> {
  const state = mirror?.state as State | undefined;
  const fileState = file?.state as State | undefined;
  if (!isEntry(state) || !isEntry(fileState)) return mirror;
  const out: State = { ...state };
  const fileProviders = (entries(fileState.aiProviders) ?? []).filter(isEntry);
  const providers = entries(state.aiProviders);
  if (providers)
    out.aiProviders = providers.map((entry) => {
      if (!isEntry(entry) || entry.apiKey) return entry;
      const stored = fileProviders.find((f) => f.provider === entry.provider && typeof f.apiKey === "string");
      return stored ? { ...entry, apiKey: stored.apiKey } : entry;
    });
  const fileCustom = (entries(fileState.customProviders) ?? []).filter(isEntry);
  const custom = entries(state.customProviders);
  if (custom)
    out.customProviders = custom.map((provider) => {
      if (!isEntry(provider)) return provider;
      const stored = fileCustom.find((f) => f.id === provider.id);
      if (!stored) return provider;
      const restored: Entry = { ...provider };
      if (!provider.apiKey && typeof stored.apiKey === "string") restored.apiKey = stored.apiKey;
      const storedHeaders = (entries(stored.customHeaders) ?? []).filter(isEntry);
      if (Array.isArray(provider.customHeaders))
        restored.customHeaders = provider.customHeaders.map((h) => {
          if (!isEntry(h) || h.value) return h;
          const same = storedHeaders.find((s) => s.key === h.key);
          return same ? { ...h, value: same.value } : h;
        });
      return restored;
    });
  return { ...mirror, state: out as S };
}
