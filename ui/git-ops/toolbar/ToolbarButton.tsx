// The compact icon-and-label button of the main panel's toolbar.
import { LoaderCircle } from "lucide-react";
import type { ReactNode } from "react";

export interface ToolbarButtonProps {
  icon: ReactNode;
  label: string;
  onClick: () => void;
  disabled?: boolean;
  loading?: boolean;
  /** The tooltip when it says more than the label: where the command goes, or why it cannot run. */
  title?: string;
}

/**
 * Shows the icon (a spinner in its place while loading) and the label; the
 * label is hidden below the small breakpoint (640 px) and always serves as
 * the tooltip unless `title` says more. Neither clickable nor bright while disabled or loading.
 */
export function ToolbarButton({ icon, label, onClick, disabled = false, loading = false, title }: ToolbarButtonProps) {
  const inactive = disabled || loading;
  return (
    <button
      type="button"
      title={title ?? label}
      aria-label={label}
      disabled={inactive}
      aria-busy={loading || undefined}
      onClick={inactive ? undefined : onClick}
      className="flex h-7 items-center gap-1.5 rounded px-2 text-xs text-text-muted transition-colors hover:bg-panel-hover hover:text-text disabled:cursor-default disabled:opacity-50 disabled:hover:bg-transparent disabled:hover:text-text-muted"
    >
      <span className="flex h-4 w-4 shrink-0 items-center justify-center">
        {loading ? <LoaderCircle size={14} className="animate-spin" data-testid="toolbar-spinner" /> : icon}
      </span>
      <span className="hidden whitespace-nowrap sm:inline">{label}</span>
    </button>
  );
}
