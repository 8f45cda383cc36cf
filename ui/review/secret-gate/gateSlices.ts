// Long texts go to the gate's worker a slice at a time, each slice posted in a
// task of its own: copying a whole change (megabytes) into the worker in one
// message would hold the page for as long as the copy takes.

/** Texts longer than this are sent in slices of this length. */
export const GATE_SLICE_LENGTH = 512 * 1024;

/** Stands in a request for a text that was sent ahead in slices. */
export interface SlicedText {
  slicedText: number;
}

/** One slice of a long text, sent ahead of the request that uses it. */
export interface GateSlice {
  slice: number;
  text: string;
}

const isSlicedText = (value: unknown): value is SlicedText =>
  typeof value === "object" && value !== null && typeof (value as SlicedText).slicedText === "number";

/**
 * The request's arguments with every long text (an argument, or a field of an
 * argument) replaced by its stand-in, and the slices to send ahead of it.
 */
export function sliceLongTexts(args: unknown[], nextKey: () => number): { args: unknown[]; slices: GateSlice[] } {
  const slices: GateSlice[] = [];
  const standIn = (value: unknown): unknown => {
    if (typeof value !== "string" || value.length <= GATE_SLICE_LENGTH) return value;
    const key = nextKey();
    for (let at = 0; at < value.length; at += GATE_SLICE_LENGTH) slices.push({ slice: key, text: value.slice(at, at + GATE_SLICE_LENGTH) });
    return { slicedText: key } satisfies SlicedText;
  };
  const sliced = args.map((arg) => {
    if (typeof arg === "string") return standIn(arg);
    if (typeof arg !== "object" || arg === null || Array.isArray(arg)) return arg;
    return Object.fromEntries(Object.entries(arg).map(([name, value]) => [name, standIn(value)]));
  });
  return { args: sliced, slices };
}

/** The worker's side: slices kept until their request comes, then joined in its place. */
export class SliceJoiner {
  private readonly pieces = new Map<number, string[]>();

  add({ slice, text }: GateSlice): void {
    const kept = this.pieces.get(slice);
    if (kept) kept.push(text);
    else this.pieces.set(slice, [text]);
  }

  private take(key: number): string {
    const text = (this.pieces.get(key) ?? []).join("");
    this.pieces.delete(key);
    return text;
  }

  private joined(value: unknown): unknown {
    return isSlicedText(value) ? this.take(value.slicedText) : value;
  }

  /** The arguments as the caller gave them, every stand-in replaced by its text. */
  restore(args: unknown[]): unknown[] {
    return args.map((arg) => {
      if (isSlicedText(arg)) return this.take(arg.slicedText);
      if (typeof arg !== "object" || arg === null || Array.isArray(arg)) return arg;
      return Object.fromEntries(Object.entries(arg).map(([name, value]) => [name, this.joined(value)]));
    });
  }
}

export const isGateSlice = (data: unknown): data is GateSlice =>
  typeof data === "object" && data !== null && typeof (data as GateSlice).slice === "number";
