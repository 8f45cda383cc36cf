// Long texts cross between the page and the gate's worker a slice at a time,
// in both directions and wherever they sit in a message (a request's
// argument, the redacted diff inside a reply): copying a whole change
// (megabytes) in one message would hold the page for as long as the copy
// takes, on the way out and on the way back. Each slice is a message of its
// own, so the page reads one slice a task.

/** Texts longer than this are sent in slices of this length. */
export const GATE_SLICE_LENGTH = 512 * 1024;

/** The field that marks a stand-in; no message of the gate has a field of this name. */
const STAND_IN = "__slicedText";

/** Stands in a message for a text that was sent ahead in slices. */
interface SlicedText {
  [STAND_IN]: number;
}

/** One slice of a long text, sent ahead of the message that holds it. */
export interface GateSlice {
  slice: number;
  text: string;
}

const isSlicedText = (value: unknown): value is SlicedText =>
  typeof value === "object" && value !== null && typeof (value as SlicedText)[STAND_IN] === "number";

const isGateSlice = (data: unknown): data is GateSlice =>
  typeof data === "object" && data !== null && typeof (data as GateSlice).slice === "number" && typeof (data as GateSlice).text === "string";

const isPlainObject = (value: unknown): value is Record<string, unknown> => {
  if (typeof value !== "object" || value === null) return false;
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
};

/** `value` with its arrays and plain objects rebuilt, at any depth, and every other value (a stand-in too) given to `leaf`. */
function rebuild(value: unknown, leaf: (value: unknown) => unknown): unknown {
  if (Array.isArray(value)) return value.map((item) => rebuild(item, leaf));
  if (isPlainObject(value) && !isSlicedText(value)) return Object.fromEntries(Object.entries(value).map(([name, field]) => [name, rebuild(field, leaf)]));
  return leaf(value);
}

/**
 * The message with every text longer than `sliceLength`, at any depth,
 * replaced by a stand-in, and the slices to send ahead of it.
 */
export function sliceLongTexts(message: unknown, nextKey: () => number, sliceLength = GATE_SLICE_LENGTH): { message: unknown; slices: GateSlice[] } {
  const slices: GateSlice[] = [];
  const sliced = rebuild(message, (value) => {
    if (typeof value !== "string" || value.length <= sliceLength) return value;
    const key = nextKey();
    for (let at = 0; at < value.length; at += sliceLength) slices.push({ slice: key, text: value.slice(at, at + sliceLength) });
    return { [STAND_IN]: key } satisfies SlicedText;
  });
  return { message: sliced, slices };
}

/**
 * One end of the page's link with the gate's worker: it sends messages with
 * their long texts ahead in slices, and gives back each message it receives
 * as it was sent once its slices have come.
 */
export class SliceChannel {
  private readonly pieces = new Map<number, string[]>();
  private nextKey = 1;

  constructor(
    private readonly post: (data: unknown) => void,
    private readonly sliceLength = GATE_SLICE_LENGTH,
  ) {}

  /**
   * Posts `message`, each slice ahead of it; `pause` runs after each slice
   * (the page draws there), and the rest is not sent once `open` is false.
   */
  async send(message: unknown, pause?: () => Promise<void>, open: () => boolean = () => true): Promise<void> {
    const { message: standIn, slices } = sliceLongTexts(message, () => this.nextKey++, this.sliceLength);
    for (const slice of slices) {
      if (!open()) return;
      this.post(slice);
      if (pause) await pause();
    }
    if (open()) this.post(standIn);
  }

  /** The message `data` completes, as it was sent; null for a slice, kept until its message comes. */
  receive(data: unknown): { message: unknown } | null {
    if (isGateSlice(data)) {
      const kept = this.pieces.get(data.slice);
      if (kept) kept.push(data.text);
      else this.pieces.set(data.slice, [data.text]);
      return null;
    }
    return { message: rebuild(data, (value) => (isSlicedText(value) ? this.take(value[STAND_IN]) : value)) };
  }

  private take(key: number): string {
    const text = (this.pieces.get(key) ?? []).join("");
    this.pieces.delete(key);
    return text;
  }
}
