// Folding of long unchanged runs: s items are kept on each side of a change.

export type Segment =
  | { kind: "items"; start: number; end: number }
  | { kind: "folded"; runStart: number; start: number; count: number };

/** Items `start`..`start + count - 1`, all context or all changes. */
export interface ItemRun {
  start: number;
  count: number;
  context: boolean;
}

/**
 * Cuts runs of items into segments: a context run longer than 2 × s + 1 whose
 * first index is not expanded keeps its first and last s items and folds the
 * middle; the other items are joined into as few segments as they make.
 */
export function foldRuns(runs: Iterable<ItemRun>, keep: number, expanded: ReadonlySet<number>): Segment[] {
  const segments: Segment[] = [];
  const items = (start: number, end: number) => {
    if (end <= start) return;
    const last = segments[segments.length - 1];
    if (last?.kind === "items" && last.end === start) last.end = end;
    else segments.push({ kind: "items", start, end });
  };
  let context = null as ItemRun | null;
  const closeContext = () => {
    if (!context) return;
    const { start, count } = context;
    const end = start + count;
    if (count > 2 * keep + 1 && !expanded.has(start)) {
      items(start, start + keep);
      segments.push({ kind: "folded", runStart: start, start: start + keep, count: count - 2 * keep });
      items(end - keep, end);
    } else items(start, end);
    context = null;
  };
  for (const run of runs) {
    if (run.count === 0) continue;
    if (!run.context) {
      closeContext();
      items(run.start, run.start + run.count);
    } else if (context) context = { ...context, count: context.count + run.count };
    else context = run;
  }
  closeContext();
  return segments;
}

/** foldRuns over `count` items told apart one by one. */
export function foldSegments(
  count: number,
  isContext: (index: number) => boolean,
  keep: number,
  expanded: ReadonlySet<number>,
): Segment[] {
  const runs: ItemRun[] = [];
  for (let start = 0; start < count; ) {
    const context = isContext(start);
    let end = start + 1;
    while (end < count && isContext(end) === context) end++;
    runs.push({ start, count: end - start, context });
    start = end;
  }
  return foldRuns(runs, keep, expanded);
}
