// One collapsible group of the working-tree lists: a header with the title,
// the count and its actions, and the body while open and not empty.
import { ChevronDown, ChevronRight } from "lucide-react";
import { useState, type ReactNode } from "react";

export interface ChangesGroupProps {
  title: string;
  count: number;
  defaultOpen?: boolean;
  actions?: ReactNode;
  /** Drawn before the title (the conflict group's warning sign). */
  icon?: ReactNode;
  children: ReactNode;
}

export function ChangesGroup({ title, count, defaultOpen = true, actions, icon, children }: ChangesGroupProps) {
  const [open, setOpen] = useState(defaultOpen);
  return (
    <section data-group={title}>
      <div
        role="button"
        tabIndex={0}
        className="group flex h-7 cursor-pointer select-none items-center gap-1 px-2 text-xs font-semibold uppercase tracking-wide text-text-muted hover:bg-panel-hover"
        onClick={() => setOpen(!open)}
        onKeyDown={(e) => (e.key === "Enter" || e.key === " ") && setOpen(!open)}
      >
        {open ? <ChevronDown size={14} /> : <ChevronRight size={14} className="rtl-mirror" />}
        {icon}
        <span>{title}</span>
        <span className="rounded-full bg-panel px-1.5 text-[10px] font-medium normal-case">{count}</span>
        {actions && (
          <span className="ms-auto flex items-center gap-1 normal-case" onClick={(e) => e.stopPropagation()}>
            {actions}
          </span>
        )}
      </div>
      {open && count > 0 && <div>{children}</div>}
    </section>
  );
}
