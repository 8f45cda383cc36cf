// Placeholder until the diff viewer lands: a drag handle between two panes.
export interface SplitterProps {
  direction: "horizontal" | "vertical";
  onResize: (delta: number) => void;
  onReset?: () => void;
  className?: string;
}

export function Splitter({ direction, className }: SplitterProps) {
  const shape = direction === "horizontal" ? "w-1 cursor-col-resize" : "h-1 cursor-row-resize";
  return <div className={`${shape} shrink-0 bg-border ${className ?? ""}`} data-slot="splitter" />;
}
