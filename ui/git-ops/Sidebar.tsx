// Placeholder until the sidebar lands: the main window already reserves its column.
export interface SidebarProps {
  width: number;
}

export function Sidebar({ width }: SidebarProps) {
  return <aside className="h-full shrink-0 border-r border-border bg-sidebar" style={{ width }} data-slot="sidebar" />;
}
