// The settings as a new page load finds them: no store file read yet, no notice, no
// key known to be in the credential store, the dialog's first tab.
import { startAfresh, startStoreAfresh } from "../../lib/testing/moduleState";
import { useKeychainCopies } from "../keychainCopies";
import { useLoadNotices } from "../loadNotices";
import "../storage";
import "../closeWarning";

/** Forgets which stores have loaded and whether the window was asked to warn before closing. */
export function resetSettingsStorage(): void {
  startAfresh("settings files", "close warning");
}

export function resetLoadNotices(): void {
  startStoreAfresh(useLoadNotices);
}

export function resetKeychainCopies(): void {
  startStoreAfresh(useKeychainCopies);
}

/** Forgets the settings dialog's last tab (its module must be loaded). */
export function resetSettingsTab(): void {
  startAfresh("settings tab");
}
