// Placeholder until the review profiles page lands: the settings dialog's "profiles" tab.
export function ProfilesPage() {
  return <div data-slot="profiles-settings" />;
}
