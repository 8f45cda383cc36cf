// One line of the inline form, and one cell of the side-by-side form.
import { memo, type ReactNode } from "react";
import type { DiffLine } from "../types";
import { LineText } from "./LineText";
import type { SplitCellKind } from "./pairSplitRows";

/** Row background, number-cell background and text colour of each kind of line; never dependent on highlighting. */
export const LINE_COLORS: Record<SplitCellKind, { row: string; number: string; text: string }> = {
  add: { row: "bg-diff-added/15", number: "bg-diff-added/10", text: "text-line-added" },
  remove: { row: "bg-diff-removed/15", number: "bg-diff-removed/10", text: "text-line-removed" },
  context: { row: "", number: "", text: "text-text" },
  empty: { row: "bg-panel/30", number: "bg-panel/50", text: "text-text" },
};

const numberCell = "w-12 shrink-0 select-none pe-2 text-end text-text-muted";

function lineKind(line: DiffLine): SplitCellKind {
  return line.line_type === "add" ? "add" : line.line_type === "remove" ? "remove" : "context";
}

export interface DiffLineRowProps {
  line: DiffLine;
  showLineNumbers: boolean;
  highlighted?: ReactNode;
}

function DiffLineRowView({ line, showLineNumbers, highlighted }: DiffLineRowProps) {
  const kind = lineKind(line);
  const colors = LINE_COLORS[kind];
  const marker = kind === "add" ? "+" : kind === "remove" ? "-" : " ";
  return (
    <div className={`flex h-5 font-mono text-xs leading-5 ${colors.row}`} data-line-kind={kind}>
      {showLineNumbers && (
        <>
          <span className={`${numberCell} ${colors.number}`}>{line.old_line_no || ""}</span>
          <span className={`${numberCell} ${colors.number}`}>{line.new_line_no || ""}</span>
        </>
      )}
      <span className={`w-6 shrink-0 select-none text-center ${colors.text}`}>{marker}</span>
      <span className={`whitespace-pre pe-4 ${colors.text}`} data-line-content>
        <LineText content={line.content} highlighted={highlighted} />
      </span>
    </div>
  );
}

export const DiffLineRow = memo(DiffLineRowView);

export interface SplitLineCellProps {
  lineNo: number | null;
  content: string;
  kind: SplitCellKind;
  showLineNumbers: boolean;
  highlighted?: ReactNode;
  offset?: number;
}

function SplitLineCellView({ lineNo, content, kind, showLineNumbers, highlighted, offset = 0 }: SplitLineCellProps) {
  const colors = LINE_COLORS[kind];
  return (
    <div className={`flex h-5 min-w-0 flex-1 overflow-hidden font-mono text-xs leading-5 ${colors.row}`} data-line-kind={kind}>
      {showLineNumbers && <span className={`${numberCell} ${colors.number}`}>{lineNo || ""}</span>}
      <span className="min-w-0 flex-1 overflow-hidden">
        <span
          className={`inline-block whitespace-pre ps-2 pe-4 ${colors.text} ${kind === "empty" ? "text-transparent" : ""}`}
          style={offset ? { transform: `translateX(${-offset}px)` } : undefined}
          data-line-content
        >
          {kind === "empty" ? " " : <LineText content={content} highlighted={highlighted} />}
        </span>
      </span>
    </div>
  );
}

export const SplitLineCell = memo(SplitLineCellView);
