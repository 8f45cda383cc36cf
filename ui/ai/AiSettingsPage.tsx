// Placeholder until the AI settings page lands: the settings dialog's "ai" tab.
export function AiSettingsPage() {
  return <div data-slot="ai-settings" />;
}
