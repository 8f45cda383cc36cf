// The width a line takes on screen in monospace columns: a tab reaches the
// next tab stop and a wide (East Asian) character takes two columns, so rows
// and scroll widths fit what is drawn rather than the count of characters.

/** The page's tab size (the `tab-size` of the document). */
export const TAB_SIZE = 4;

function isWide(code: number): boolean {
  return (
    (code >= 0x1100 && code <= 0x115f) ||
    (code >= 0x2e80 && code <= 0x303e) ||
    (code >= 0x3041 && code <= 0x33ff) ||
    (code >= 0x3400 && code <= 0x4dbf) ||
    (code >= 0x4e00 && code <= 0x9fff) ||
    (code >= 0xa000 && code <= 0xa4cf) ||
    (code >= 0xac00 && code <= 0xd7a3) ||
    (code >= 0xf900 && code <= 0xfaff) ||
    (code >= 0xfe30 && code <= 0xfe4f) ||
    (code >= 0xff00 && code <= 0xff60) ||
    (code >= 0xffe0 && code <= 0xffe6) ||
    (code >= 0x1f300 && code <= 0x1f64f) ||
    (code >= 0x1f900 && code <= 0x1f9ff) ||
    (code >= 0x20000 && code <= 0x3fffd)
  );
}

export function drawnColumns(text: string): number {
  let columns = 0;
  for (const ch of text) {
    const code = ch.codePointAt(0)!;
    if (code === 9) columns += TAB_SIZE - (columns % TAB_SIZE);
    else columns += isWide(code) ? 2 : 1;
  }
  return columns;
}
