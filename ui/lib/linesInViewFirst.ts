// A virtual list drawn a slice a frame draws what is in view before what it keeps ready.

/** The lines in view (`range`, when known) before those kept ready beyond them. */
export function linesInViewFirst<T extends { index: number }>(near: readonly T[], range: { startIndex: number; endIndex: number } | null): T[] {
  if (!range) return [...near];
  const inView = (line: T) => line.index >= range.startIndex && line.index <= range.endIndex;
  return [...near.filter(inView), ...near.filter((line) => !inView(line))];
}
