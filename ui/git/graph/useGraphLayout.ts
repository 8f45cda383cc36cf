// Keeps the graph layout of the loaded history, extending it page by page
// while the history only grows at its end and laying it out again otherwise;
// either way only as far down as the list needs rows, in steps of a block.
import { useMemo, useRef } from "react";
import type { CommitHistory } from "../commitHistory";
import type { BranchHeads } from "../types";
import { GraphLayoutBuilder, type GraphLayout } from "./graphLayout";

interface Saved {
  builder: GraphLayoutBuilder;
  labels: BranchHeads;
  history: CommitHistory;
}

/** Rows laid out at a time beyond those the list needs. */
export const LAYOUT_BLOCK = 1000;

/** The rows to lay out for a list that needs `needed`: the next whole block beyond them. */
export function rowsToLayOut(needed: number): number {
  return (Math.floor(Math.max(0, needed) / LAYOUT_BLOCK) + 1) * LAYOUT_BLOCK;
}

/** The layout of `history`, with rows laid out at least until `needed` (the row below the last one in view). */
export function useGraphLayout(history: CommitHistory, labels: BranchHeads, needed = Infinity): GraphLayout {
  const saved = useRef<Saved | null>(null);
  const rows = needed === Infinity ? Infinity : rowsToLayOut(needed);
  return useMemo(() => {
    let s = saved.current;
    if (!s || s.labels !== labels || !s.history.isPrefixOf(history)) {
      s = { builder: new GraphLayoutBuilder(labels), labels, history };
    }
    const layout = s.builder.follow(history, rows);
    saved.current = { ...s, history };
    return layout;
  }, [history, labels, rows]);
}
