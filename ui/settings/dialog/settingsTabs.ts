// The settings dialog's tabs, in display order; the first is the initial one.
export const SETTINGS_TAB_IDS = ["ai", "profiles", "rules", "general", "lfs", "appearance", "about", "support"] as const;

export type SettingsTabId = (typeof SETTINGS_TAB_IDS)[number];

export function isSettingsTabId(value: unknown): value is SettingsTabId {
  return typeof value === "string" && (SETTINGS_TAB_IDS as readonly string[]).includes(value);
}
