// Placeholder until the rules page lands: the settings dialog's "rules" tab.
export function RulesSettingsPage() {
  return <div data-slot="rules-settings" />;
}
