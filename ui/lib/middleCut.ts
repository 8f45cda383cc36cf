// A text cut in its middle to fit a width: as many of its characters as fit,
// its start and its end in equal shares, with an ellipsis where the cut is.
// A text that fits stays whole; one cut always shows its ellipsis, down to the
// ellipsis alone where nothing else fits. Characters are the user's
// (grapheme clusters), so no cut falls inside an emoji or an accented letter.

export const CUT_MARK = "…";

const segmenter = typeof Intl !== "undefined" && "Segmenter" in Intl ? new Intl.Segmenter(undefined, { granularity: "grapheme" }) : null;

function characters(text: string): string[] {
  return segmenter ? Array.from(segmenter.segment(text), (s) => s.segment) : Array.from(text);
}

/** `kept` characters of `chars`, half from the start (the smaller half) and half from the end, joined by the mark. */
function keeping(chars: readonly string[], kept: number): string {
  const head = Math.floor(kept / 2);
  return chars.slice(0, head).join("") + CUT_MARK + chars.slice(chars.length - (kept - head)).join("");
}

/** `text` whole when `fits` it, else the longest middle cut of it that fits (the mark alone when none does). */
export function middleCut(text: string, fits: (candidate: string) => boolean): string {
  if (fits(text)) return text;
  const chars = characters(text);
  // Each further character kept makes the cut wider: the longest that fits is found by halving.
  let low = 0;
  let high = chars.length - 1;
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    if (fits(keeping(chars, mid))) low = mid;
    else high = mid - 1;
  }
  return keeping(chars, low);
}
