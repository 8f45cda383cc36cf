// The framed section every settings page is made of: an icon, a title and its content.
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
