// One row of the commit history: graph cell, HEAD dot, ref labels, subject,
// author, date and short hash.
import { memo, useMemo } from "react";
import { GraphCell } from "../graph/GraphCell";
import type { GraphRow } from "../graph/graphLayout";
import { sortRefLabels } from "../graph/refLabels";
import type { HistoryCommit } from "../repoTypes";
import { AvatarPicture } from "./Avatar";
import { commitDateWidth, formatCommitDate } from "./formatCommitDate";
import { RefLabels } from "./RefLabels";
import { showBidiControls } from "../../lib/bidiControls";

/** The row's padding at its end (pe-3), in pixels. */
export const ROW_END_PADDING = 12;

export interface CommitRowTexts {
  selectHint: string;
  headPosition: string;
}

export interface CommitRowProps {
  commit: HistoryCommit;
  isSelected: boolean;
  isMultiSelected: boolean;
  isCurrentHead: boolean;
  labels: string[];
  graphData?: GraphRow;
  graphWidth: number;
  onSelect: (commit: HistoryCommit, event: React.MouseEvent) => void;
  onContextMenu: (event: React.MouseEvent, commit: HistoryCommit) => void;
  language: string;
  /** Where the row lies in the list, in pixels from its top. */
  top: number;
  /** The pixels the ref labels may take. */
  labelRoom: number;
  /** The avatar service's address ("" for none). */
  avatarService: string;
  /** The row's and the HEAD mark's tooltips, in the interface language. */
  texts: CommitRowTexts;
}

function CommitRowView({ commit, isSelected, isMultiSelected, isCurrentHead, labels, graphData, graphWidth, onSelect, onContextMenu, language, top, labelRoom, avatarService, texts }: CommitRowProps) {
  const sorted = useMemo(() => sortRefLabels(labels), [labels]);
  const background = isSelected ? "bg-selection/25" : isMultiSelected ? "bg-selection/15" : "hover:bg-panel-hover";
  return (
    <div
      className={`absolute start-0 top-0 flex h-7 w-full cursor-default items-center gap-2 pe-3 ${background}`}
      style={{ transform: `translateY(${top}px)` }}
      title={texts.selectHint}
      onMouseDown={(e) => {
        // Shift+click selects a range of commits, not the text between them.
        if (e.shiftKey) e.preventDefault();
      }}
      onClick={(e) => onSelect(commit, e)}
      onContextMenu={(e) => {
        e.preventDefault();
        onContextMenu(e, commit);
      }}
      data-commit-hash={commit.hash}
      aria-selected={isSelected || isMultiSelected}
      data-multi-selected={isMultiSelected || undefined}
    >
      {graphData ? <GraphCell row={graphData} width={graphWidth} isSelected={isSelected} /> : <span className="w-1 shrink-0" />}
      {isCurrentHead && <span className="h-2 w-2 shrink-0 rounded-full" style={{ backgroundColor: "#facc15" }} title={texts.headPosition} />}
      {sorted.length > 0 && <RefLabels labels={sorted} color={graphData?.nodeColor} room={labelRoom} />}
      <bdi dir="auto" className={`min-w-0 flex-1 truncate text-start text-[13px] text-text ${isCurrentHead ? "font-bold" : ""}`}>
        {showBidiControls(commit.message)}
      </bdi>
      <span className="flex w-[170px] shrink-0 items-center gap-1.5 overflow-hidden">
        <AvatarPicture name={commit.author} email={commit.authorEmail} size={16} service={avatarService} />
        <bdi dir="auto" className="truncate text-[11px] text-text-muted">
          {showBidiControls(commit.author)}
        </bdi>
      </span>
      <span className="shrink-0 overflow-hidden whitespace-nowrap text-end text-[11px] tabular-nums text-text-muted" style={{ width: commitDateWidth(language) }}>
        {formatCommitDate(commit.date, language)}
      </span>
      <span className="w-[55px] shrink-0 text-end font-mono text-[11px] text-text-subtle">{commit.shortHash}</span>
    </div>
  );
}

export const CommitRow = memo(CommitRowView);
