// How many of a row's ref labels fit the room given to them, worked out from the
// labels' text rather than measured in the page: rows come and go by the dozen
// as the history scrolls, and measuring each one would make the browser lay the
// list out again while it draws it.
import { refKind, stripRefPrefix } from "../graph/refLabels";

/** The gap between two labels, in pixels. */
const GAP = 4;
/** A label's padding, and the icon and its gap a tag label has. */
const PADDING = 12;
const TAG_ICON = 12;
/** The widest a label is drawn (its name is cut short beyond). */
const LABEL_MAX = 180;
/** A pixel more per label, so rounding never leaves a label cut off unseen. */
const SLACK = 1;

let context: CanvasRenderingContext2D | null | undefined;
const textWidths = new Map<string, number>();

/** The width of a label's name in its font (semibold, 10 px); an estimate where the page cannot draw text. */
function textWidth(text: string): number {
  const known = textWidths.get(text);
  if (known !== undefined) return known;
  if (context === undefined) {
    try {
      context = document.createElement("canvas").getContext("2d");
      if (context) context.font = `600 10px ${getComputedStyle(document.body).fontFamily || "sans-serif"}`;
    } catch {
      context = null;
    }
  }
  const width = context ? context.measureText(text).width : text.length * 6;
  if (textWidths.size > 20_000) textWidths.clear();
  textWidths.set(text, width);
  return width;
}

/** A label's drawn width in pixels. */
export function refLabelWidth(label: string): number {
  const icon = refKind(label) === "tag" ? TAG_ICON : 0;
  return Math.min(LABEL_MAX, PADDING + icon + textWidth(stripRefPrefix(label))) + SLACK;
}

/** The "+N" pill's drawn width in pixels. */
function moreWidth(hidden: number): number {
  return PADDING + textWidth(`+${hidden}`) + SLACK;
}

/**
 * How many labels to show in `room` pixels: all when all fit, else as many as
 * fit beside the "+N" pill naming the rest, and never fewer than one.
 */
export function fittingRefLabels(labels: readonly string[], room: number, width: (label: string) => number = refLabelWidth): number {
  const ends: number[] = [];
  let end = 0;
  for (const label of labels) {
    end += (ends.length > 0 ? GAP : 0) + width(label);
    ends.push(end);
  }
  if (ends.length === 0 || ends[ends.length - 1] <= room) return labels.length;
  let count = labels.length - 1;
  while (count > 1 && ends[count - 1] + GAP + moreWidth(labels.length - count) > room) count--;
  return Math.max(1, count);
}
