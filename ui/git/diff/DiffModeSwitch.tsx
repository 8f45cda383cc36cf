// The inline / side-by-side switch of a diff's toolbar.
import { Columns2, Rows3 } from "lucide-react";
import { useTranslation } from "react-i18next";

export type DiffViewMode = "inline" | "side-by-side";

export interface DiffModeSwitchProps {
  mode: DiffViewMode;
  onChange: (mode: DiffViewMode) => void;
  /** The title of the inline button. */
  inlineTitle: string;
  /** Hide the labels in narrow windows, keeping the icons. */
  compact?: boolean;
  className?: string;
}

export function DiffModeSwitch({ mode, onChange, inlineTitle, compact = false, className = "" }: DiffModeSwitchProps) {
  const { t } = useTranslation();
  const button = (value: DiffViewMode, label: string, title: string, Icon: typeof Rows3) => (
    <button
      type="button"
      title={title}
      aria-pressed={mode === value}
      className={`flex items-center gap-1 rounded px-2 py-0.5 ${mode === value ? "bg-accent text-white" : "text-text-muted hover:text-text"}`}
      onClick={() => onChange(value)}
    >
      <Icon size={13} />
      {compact ? <span className="hidden sm:inline">{label}</span> : label}
    </button>
  );
  return (
    <span className={`flex rounded bg-panel p-0.5 ${className}`}>
      {button("inline", t("diff.inline"), inlineTitle, Rows3)}
      {button("side-by-side", t("diff.split"), t("diff.splitView"), Columns2)}
    </span>
  );
}
