// A 64-pixel miniature of a theme: sidebar, toolbar strip, diff lines and an accent line.
import type { Theme } from "../themes";

export function ThemePreview({ theme, className }: { theme: Theme; className?: string }) {
  const c = theme.colors;
  const bar = (color: string, opacity: number, width: string) => (
    <div className="h-1 rounded-sm" style={{ backgroundColor: color, opacity, width }} />
  );
  return (
    <div
      className={`relative flex h-16 overflow-hidden rounded ${className ?? ""}`}
      style={{ backgroundColor: c.background }}
      aria-hidden="true"
    >
      <div className="flex w-1/4 flex-col gap-1 p-1.5" style={{ backgroundColor: c.sidebar }}>
        {bar(c.textSecondary, 0.5, "80%")}
        <div className="relative h-1 rounded-sm" style={{ backgroundColor: c.selection }}>
          <div className="absolute inset-0 rounded-sm" style={{ backgroundColor: c.accent, opacity: 0.3 }} />
        </div>
        {bar(c.textSecondary, 0.3, "60%")}
      </div>
      <div className="flex flex-1 flex-col">
        <div className="flex h-2.5 items-center gap-0.5 px-1" style={{ backgroundColor: c.toolbar }}>
          {[0, 1, 2].map((i) => (
            <span key={i} className="h-1 w-1 rounded-full" style={{ backgroundColor: c.textSecondary, opacity: 0.5 }} />
          ))}
        </div>
        <div className="flex flex-1 flex-col justify-center gap-1 px-1.5">
          <div className="flex items-center gap-1">
            <span className="h-1 w-1" style={{ backgroundColor: c.added, opacity: 0.5 }} />
            <div className="h-1 flex-1 rounded-sm" style={{ backgroundColor: c.added, opacity: 0.2 }} />
          </div>
          {bar(c.textPrimary, 0.3, "70%")}
          <div className="flex items-center gap-1">
            <span className="h-1 w-1" style={{ backgroundColor: c.removed, opacity: 0.5 }} />
            <div className="h-1 flex-1 rounded-sm" style={{ backgroundColor: c.removed, opacity: 0.2 }} />
          </div>
          {bar(c.textPrimary, 0.3, "55%")}
        </div>
      </div>
      <div className="absolute inset-x-0 bottom-0 h-0.5" style={{ backgroundColor: c.accent }} />
    </div>
  );
}
