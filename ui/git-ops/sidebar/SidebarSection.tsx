// One collapsible list of the sidebar: a header with chevron, icon, title,
// count badge and an action shown on hover; its rows below.
import { ChevronDown, ChevronRight } from "lucide-react";
import { useState, type ReactNode } from "react";

export interface SidebarSectionProps {
  title: string;
  icon: ReactNode;
  children: ReactNode;
  defaultOpen?: boolean;
  count?: number;
  actionButton?: ReactNode;
  /** Called each time the user opens the section. */
  onOpen?: () => void;
}

export function SidebarSection({ title, icon, children, defaultOpen = true, count, actionButton, onOpen }: SidebarSectionProps) {
  const [open, setOpen] = useState(defaultOpen);
  return (
    <section className="py-0.5" data-section={title}>
      <div className="group flex items-center pe-2 hover:bg-panel-hover/50">
        <button
          type="button"
          className="flex min-w-0 flex-1 items-center gap-1.5 px-2 py-1 text-[11px] font-semibold uppercase tracking-wide text-text-muted"
          onClick={() => {
            if (!open) onOpen?.();
            setOpen(!open);
          }}
          aria-expanded={open}
        >
          {open ? <ChevronDown size={12} /> : <ChevronRight size={12} className="rtl-mirror" />}
          <span className="flex shrink-0 items-center">{icon}</span>
          <span className="truncate">{title}</span>
          {count !== undefined && count > 0 && (
            <span className="rounded-full bg-panel px-1.5 text-[10px] font-medium normal-case text-text-muted">{count}</span>
          )}
        </button>
        {actionButton && <span className="hidden group-hover:flex">{actionButton}</span>}
      </div>
      {open && <div className="ps-2">{children}</div>}
    </section>
  );
}
