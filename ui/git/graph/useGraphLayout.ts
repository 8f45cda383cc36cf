// Keeps the graph layout of the loaded history, extending it page by page
// while the history only grows at its end and laying it out again otherwise;
// either way only as far down as the list needs rows, in steps of a block.
import { useMemo, useRef } from "react";
import type { BranchHeads } from "../types";
import { GraphLayoutBuilder, type GraphInputCommit, type GraphLayout } from "./graphLayout";

interface Saved {
  builder: GraphLayoutBuilder;
  labels: BranchHeads;
  commits: readonly GraphInputCommit[];
}

/** True when `next` is `previous` with commits appended (the same records in front). */
export function isExtensionOf(next: readonly GraphInputCommit[], previous: readonly GraphInputCommit[]): boolean {
  if (next.length < previous.length) return false;
  if (previous.length === 0) return true;
  const last = previous.length - 1;
  const middle = last >> 1;
  return next[0] === previous[0] && next[middle] === previous[middle] && next[last] === previous[last];
}

/** Rows laid out at a time beyond those the list needs. */
export const LAYOUT_BLOCK = 1000;

/** The rows to lay out for a list that needs `needed`: the next whole block beyond them. */
export function rowsToLayOut(needed: number): number {
  return (Math.floor(Math.max(0, needed) / LAYOUT_BLOCK) + 1) * LAYOUT_BLOCK;
}

/** The layout of `commits`, with rows laid out at least until `needed` (the row below the last one in view). */
export function useGraphLayout(commits: readonly GraphInputCommit[], labels: BranchHeads, needed = Infinity): GraphLayout {
  const saved = useRef<Saved | null>(null);
  const rows = needed === Infinity ? Infinity : rowsToLayOut(needed);
  return useMemo(() => {
    let s = saved.current;
    if (!s || s.labels !== labels || !isExtensionOf(commits, s.commits)) {
      s = { builder: new GraphLayoutBuilder(labels), labels, commits: [] };
    }
    const layout = s.builder.extend(commits.slice(s.commits.length), rows);
    saved.current = { ...s, commits };
    return layout;
  }, [commits, labels, rows]);
}
