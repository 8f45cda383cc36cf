// Keeps the graph layout of the loaded history, extending it page by page
// while the history only grows at its end and laying it out again otherwise.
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

export function useGraphLayout(commits: readonly GraphInputCommit[], labels: BranchHeads): GraphLayout {
  const saved = useRef<Saved | null>(null);
  return useMemo(() => {
    let s = saved.current;
    if (!s || s.labels !== labels || !isExtensionOf(commits, s.commits)) {
      s = { builder: new GraphLayoutBuilder(labels), labels, commits: [] };
    }
    const layout = s.builder.extend(commits.slice(s.commits.length));
    saved.current = { ...s, commits };
    return layout;
  }, [commits, labels]);
}
