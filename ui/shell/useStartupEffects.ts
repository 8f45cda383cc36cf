// The main window's start-up work, each step once per page load: reopen the
// last repository once the repository store has loaded, move provider keys
// into the credential store once the settings store has loaded, and apply
// the configured provider hosts.
import { useEffect } from "react";
import { useRepoStore } from "../git/repoStore";
import { useSettingsStore } from "../settings/settingsStore";
import { loadProviderHosts } from "../ai/providerHostConfig";
import { migrateSecretsToKeychain } from "./secretsMigration";
import { whenLoaded } from "./storeLoaded";

let started = false;

export function runStartupWork(): () => void {
  if (started) return () => {};
  started = true;
  void loadProviderHosts();
  const stopRepo = whenLoaded(useRepoStore, () => void useRepoStore.getState().restoreLastRepo());
  const stopSettings = whenLoaded(useSettingsStore, () => {
    migrateSecretsToKeychain().catch((failure) => console.error(failure));
  });
  return () => {
    stopRepo();
    stopSettings();
  };
}

/** For tests that mount the main window afresh. */
export function resetStartupWorkForTests(): void {
  started = false;
}

export function useStartupEffects(): void {
  useEffect(() => {
    runStartupWork();
  }, []);
}
