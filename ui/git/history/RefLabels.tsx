// The ref labels of a history row. Labels that do not fit the room given to
// them are not cut off unseen: the last shown is a "+N" pill whose tooltip
// names the rest.
import { useLayoutEffect, useRef, useState } from "react";
import { stripRefPrefix } from "../graph/refLabels";
import { RefLabel } from "./RefLabel";

/** Room kept for the "+N" pill, in pixels. */
const MORE_WIDTH = 30;

function RefLabelsView({ labels, color }: { labels: string[]; color?: string }) {
  const box = useRef<HTMLSpanElement>(null);
  // How many labels fit; null while they are being measured.
  const [fit, setFit] = useState<number | null>(null);

  useLayoutEffect(() => {
    const element = box.current;
    if (!element || fit !== null) return;
    const room = element.clientWidth;
    const pills = Array.from(element.querySelectorAll<HTMLElement>("[data-ref-label]"));
    if (room === 0 || pills.length === 0) {
      setFit(labels.length);
      return;
    }
    const start = element.getBoundingClientRect();
    // How far each label reaches from the start of the row, which lies on the right in a right-to-left row.
    const rtl = getComputedStyle(element).direction === "rtl";
    const ends = pills.map((p) => {
      const r = p.getBoundingClientRect();
      return rtl ? start.right - r.left : r.right - start.left;
    });
    if (ends[ends.length - 1] <= room) {
      setFit(labels.length);
      return;
    }
    let count = 0;
    while (count < ends.length && ends[count] <= room - MORE_WIDTH) count++;
    setFit(Math.max(1, count));
  }, [fit, labels]);

  useLayoutEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    let width = element.clientWidth;
    const observer = new ResizeObserver(() => {
      if (element.clientWidth === width) return;
      width = element.clientWidth;
      setFit(null);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const shown = fit === null ? labels : labels.slice(0, fit);
  const rest = fit === null ? [] : labels.slice(fit);
  return (
    <span ref={box} className="flex min-w-0 max-w-[45%] shrink-0 gap-1 overflow-hidden" data-ref-labels>
      {shown.map((label) => (
        <RefLabel key={label} label={label} color={color} />
      ))}
      {rest.length > 0 && (
        <span
          className="inline-flex shrink-0 items-center rounded bg-panel px-1.5 py-px text-[10px] font-semibold leading-4 text-text"
          title={rest.map(stripRefPrefix).join("\n")}
          data-more-refs={rest.length}
        >
          {`+${rest.length}`}
        </span>
      )}
    </span>
  );
}

/** Measured afresh whenever the labels change. */
export function RefLabels({ labels, color }: { labels: string[]; color?: string }) {
  return <RefLabelsView key={labels.join("\u0000")} labels={labels} color={color} />;
}
