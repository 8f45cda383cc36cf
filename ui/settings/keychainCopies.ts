// Which API keys the OS credential store is known to hold, exactly as held.
// A key leaves the settings file only once the store has taken it and read it
// back equal (`set_api_key` checks that), or gave it back itself; any other
// key in memory stays in the file (owner-only), so no restart can lose it.
import { create } from "zustand";

interface KeychainCopies {
  /** Credential-store id (provider key, or "custom:" and the provider's id) to the key it holds. */
  held: Record<string, string>;
}

export const useKeychainCopies = create<KeychainCopies>()(() => ({ held: {} }));

export function noteKeyInKeychain(providerId: string, key: string): void {
  const id = providerId.trim();
  useKeychainCopies.setState((s) => ({ held: { ...s.held, [id]: key } }));
}

export function forgetKeyInKeychain(providerId: string): void {
  const id = providerId.trim();
  useKeychainCopies.setState((s) => {
    const { [id]: _forgotten, ...rest } = s.held;
    return { held: rest };
  });
}

/** True when the credential store holds this very key for this id. */
export function keychainHolds(providerId: string, key: string | undefined, held = useKeychainCopies.getState().held): boolean {
  return !!key && held[providerId.trim()] === key;
}
