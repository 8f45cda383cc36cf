// A whole file with its changed lines marked: the view for files without a diff.
// Only the lines in view (and a few around them) exist, however long the file.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useCallback, useMemo, useRef } from "react";
import type { FileWithChanges } from "../../git/types";
import { showBidiControls } from "../../lib/bidiControls";

const MARKERS = { added: "+", removed: "-", unchanged: " " } as const;
const LINE_HEIGHT = 20;

export function FileContentView({ content }: { content: FileWithChanges }) {
  const scroller = useRef<HTMLDivElement>(null);
  const lines = content.lines;
  const longest = useMemo(() => lines.reduce((n, l) => Math.max(n, l.content.length), 0), [lines]);
  const lineHeight = useCallback(() => LINE_HEIGHT, []);
  const virtualizer = useVirtualizer({
    count: lines.length,
    getScrollElement: () => scroller.current,
    estimateSize: lineHeight,
    overscan: 30,
    initialRect: { width: 800, height: 600 },
  });
  return (
    <div ref={scroller} className="h-full overflow-auto font-mono text-[13px]" data-testid="file-content">
      <div className="relative" style={{ height: virtualizer.getTotalSize(), minWidth: "100%", width: `calc(${longest}ch + 5rem)` }}>
        {virtualizer.getVirtualItems().map((item) => {
          const line = lines[item.index];
          const style =
            line.change_type === "added"
              ? { background: "var(--color-added-bg)", color: "var(--color-diff-added)" }
              : line.change_type === "removed"
                ? { background: "var(--color-removed-bg)", color: "var(--color-diff-removed)" }
                : undefined;
          return (
            <div
              key={item.key}
              className="absolute start-0 top-0 flex w-full items-center whitespace-pre"
              style={{ ...style, height: LINE_HEIGHT, transform: `translateY(${item.start}px)` }}
              data-content-line={item.index}
            >
              <span className="w-12 shrink-0 select-none pe-2 text-end text-text-muted">
                {line.change_type === "removed" ? "" : line.line_no}
              </span>
              <span className="w-4 shrink-0 select-none">{MARKERS[line.change_type] ?? " "}</span>
              <span>{showBidiControls(line.content)}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}
