// A whole file with its changed lines marked: the view for files without a diff.
import type { FileWithChanges } from "../git/types";

const MARKERS = { added: "+", removed: "-", unchanged: " " } as const;

export function FileContentView({ content }: { content: FileWithChanges }) {
  return (
    <div className="h-full overflow-auto font-mono text-[13px]" data-testid="file-content">
      {content.lines.map((line, index) => {
        const style =
          line.change_type === "added"
            ? { background: "var(--color-added-bg)", color: "var(--color-diff-added)" }
            : line.change_type === "removed"
              ? { background: "var(--color-removed-bg)", color: "var(--color-diff-removed)" }
              : undefined;
        return (
          <div key={index} className="flex whitespace-pre" style={style}>
            <span className="w-12 shrink-0 select-none pe-2 text-end text-text-muted">
              {line.change_type === "removed" ? "" : line.line_no}
            </span>
            <span className="w-4 shrink-0 select-none">{MARKERS[line.change_type] ?? " "}</span>
            <span>{line.content}</span>
          </div>
        );
      })}
    </div>
  );
}
