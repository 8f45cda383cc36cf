// A name cut in its middle when it does not fit, so both its start and its
// end (the extension, a number) stay readable, with the ellipsis where it was
// cut; the whole text is the tooltip. The cut is worked out from the room the
// name has and the width of its text in its font, again whenever the room
// changes; where text cannot be measured, the name is cut at its end instead.
import { useLayoutEffect, useRef, useState } from "react";
import { middleCut } from "../../lib/middleCut";
import { textMeasure } from "../../lib/textWidth";

/** Pixels kept free at the end, so a cut that rounding makes a hair wider still fits. */
const SLACK = 1;

/**
 * `hug`: the name takes the width of its whole text and gives up room only when its line is
 * too narrow, so that what follows it on the line stands right after it; otherwise it fills
 * the room left on the line.
 */
export function MiddleEllipsis({ text, title, className = "", hug = false }: { text: string; title?: string; className?: string; hug?: boolean }) {
  const box = useRef<HTMLElement>(null);
  const [shown, setShown] = useState(text);
  const [whole, setWhole] = useState<number>();
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const fit = () => {
      const measureWhole = hug ? textMeasure(element) : null;
      if (hug) setWhole(measureWhole ? Math.ceil(measureWhole(text)) + SLACK : undefined);
      const room = element.getBoundingClientRect().width - SLACK;
      const measure = room > 0 ? (measureWhole ?? textMeasure(element)) : null;
      setShown(measure ? middleCut(text, (candidate) => measure(candidate) <= room) : text);
    };
    fit();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(fit);
    observer?.observe(element);
    document.fonts?.addEventListener?.("loadingdone", fit);
    return () => {
      observer?.disconnect();
      document.fonts?.removeEventListener?.("loadingdone", fit);
    };
  }, [text, hug]);
  // Hugging, the box's basis is the whole text's width, never the cut one's: a basis that
  // followed the cut text would shrink the box at every fit and never let it grow back.
  const flex = hug ? { flex: whole === undefined ? "0 1 auto" : `0 1 ${whole}px` } : undefined;
  return (
    <bdi ref={box} className={`flex min-w-0 overflow-hidden ${hug ? "" : "flex-1"} ${className}`} style={flex} dir="auto" title={title ?? text}>
      <span className="min-w-0 truncate whitespace-pre">{shown}</span>
    </bdi>
  );
}
