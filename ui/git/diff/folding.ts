// Folding of long unchanged runs: s items are kept on each side of a change.

export type Segment =
  | { kind: "items"; start: number; end: number }
  | { kind: "folded"; runStart: number; start: number; count: number };

/**
 * Cuts items into runs of context and changes; a context run longer than
 * 2 × s + 1 whose first index is not expanded keeps its first and last s
 * items and folds the middle.
 */
export function foldSegments(
  count: number,
  isContext: (index: number) => boolean,
  keep: number,
  expanded: ReadonlySet<number>,
): Segment[] {
  const segments: Segment[] = [];
  let start = 0;
  while (start < count) {
    const context = isContext(start);
    let end = start + 1;
    while (end < count && isContext(end) === context) end++;
    const length = end - start;
    if (context && length > 2 * keep + 1 && !expanded.has(start)) {
      if (keep > 0) segments.push({ kind: "items", start, end: start + keep });
      segments.push({ kind: "folded", runStart: start, start: start + keep, count: length - 2 * keep });
      if (keep > 0) segments.push({ kind: "items", start: end - keep, end });
    } else segments.push({ kind: "items", start, end });
    start = end;
  }
  return segments;
}
