// The framed section every settings page is made of: an icon, a title and its content.
import { ChevronDown } from "lucide-react";
import type { ReactNode } from "react";

export function SettingsCard({ icon, title, children }: { icon: ReactNode; title: string; children: ReactNode }) {
  return (
    <section className="card mb-4 p-4">
      <h3 className="mb-3 flex items-center gap-2 text-sm font-semibold text-text">
        <span className="text-accent">{icon}</span>
        {title}
      </h3>
      {children}
    </section>
  );
}

export function PageTitle({ children }: { children: ReactNode }) {
  return <h2 className="mb-4 text-lg font-semibold text-text">{children}</h2>;
}

/**
 * A selection list drawn by the page: the web view's native list ignores the
 * theme and shows light text on a white box.
 */
export function SelectField(props: React.SelectHTMLAttributes<HTMLSelectElement>) {
  return (
    <div className="relative">
      <select {...props} className={`input cursor-pointer appearance-none pe-8 ${props.className ?? ""}`} />
      <ChevronDown size={14} className="pointer-events-none absolute end-3 top-1/2 -translate-y-1/2 text-text-muted" />
    </div>
  );
}
