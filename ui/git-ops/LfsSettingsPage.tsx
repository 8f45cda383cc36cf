// Placeholder until the LFS settings page lands: the settings dialog's "lfs" tab.
export function LfsSettingsPage() {
  return <div data-slot="lfs-settings" />;
}
