// Placeholder until the working-tree panel lands: the "local" tab of the main panel.
export function LocalChangesPanel() {
  return <div className="h-full" data-slot="local-changes" />;
}
