// The main window's start-up work, each step once per page load: open the
// folders handed to the program, or else reopen the last repository, once the
// repository store has loaded, move provider keys
// into the credential store and bring the interface to the saved language
// once the settings store has loaded, and apply the configured provider hosts.
import { useEffect } from "react";
import i18n, { setInterfaceLanguage } from "../i18n";
import { useRepoStore } from "../git/repoStore";
import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { loadProviderHosts } from "../ai/providerHostConfig";
import { migrateSecretsToKeychain } from "./secretsMigration";
import { whenLoaded } from "./storeLoaded";
import { listenForHandedFolders, openHandedFolders } from "./handedFolders";
import { moduleState } from "../lib/moduleState";

const startup = moduleState("startup work", () => ({ started: false }));

export function runStartupWork(): () => void {
  if (startup.started) return () => {};
  startup.started = true;
  void loadProviderHosts();
  let repoListLoaded = false;
  const stopHanded = listenForHandedFolders(() => repoListLoaded);
  const stopRepo = whenLoaded(useRepoStore, () => {
    repoListLoaded = true;
    void openHandedFolders().then((opened) => {
      if (!opened) return useRepoStore.getState().restoreLastRepo();
    });
  });
  const stopSettings = whenLoaded(useSettingsStore, () => {
    // The first frame takes the language from the web view's storage, which may not have
    // reached the disk before the program last ended; the settings file is what was saved.
    // Its default is saved whether or not it was chosen, so only another language corrects
    // the first frame's (which may be the system's).
    const saved = useSettingsStore.getState().language;
    if (saved && saved !== defaultSettings().language && saved !== i18n.resolvedLanguage) void setInterfaceLanguage(saved);
    migrateSecretsToKeychain().catch((failure) => console.error(failure));
  });
  return () => {
    stopHanded();
    stopRepo();
    stopSettings();
  };
}

export function useStartupEffects(): void {
  useEffect(() => {
    runStartupWork();
  }, []);
}
