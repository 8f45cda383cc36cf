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

export function MiddleEllipsis({ text, title, className = "" }: { text: string; title?: string; className?: string }) {
  const box = useRef<HTMLElement>(null);
  const [shown, setShown] = useState(text);
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const fit = () => {
      const room = element.getBoundingClientRect().width - SLACK;
      const measure = room > 0 ? textMeasure(element) : null;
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
  }, [text]);
  return (
    <bdi ref={box} className={`flex min-w-0 flex-1 overflow-hidden ${className}`} dir="auto" title={title ?? text}>
      <span className="min-w-0 truncate whitespace-pre">{shown}</span>
    </bdi>
  );
}
