/** The stored context-line count for a typed text: undefined drops the change. */
export function contextLinesFromText(text: string): number | undefined {
  const value = text.trim() === "" ? 0 : Number(text);
  if (Number.isNaN(value)) return undefined;
  return Math.min(10, Math.max(0, Math.round(value)));
}
