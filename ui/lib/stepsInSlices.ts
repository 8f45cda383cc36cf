// Long work the page does in one go (a folder tree of a hundred thousand files)
// written as steps: a generator whose every `yield` marks a point where the work
// may pause. Run at once for a small input, or in slices of a few milliseconds
// each, so the window paints and answers between them however large the input.
import { nextTask } from "./nextTask";

/** Work that may pause at each `yield` and gives `T` at its end. */
export type Steps<T> = Generator<void, T, void>;

/** How long one slice runs before the page gets its turn. */
export const SLICE_MS = 8;

/** Runs `steps` to their end in this task. */
export function runAtOnce<T>(steps: Steps<T>): T {
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

export interface SliceOptions {
  /** Asked before each slice: false ends the work (its result is no longer wanted). */
  wanted?: () => boolean;
  /** The clock the slices are measured by. */
  now?: () => number;
  sliceMs?: number;
}

/** Runs `steps` in tasks of about `sliceMs` each; null when it was no longer wanted. */
export async function runInSlices<T>(steps: Steps<T>, { wanted = () => true, now = () => performance.now(), sliceMs = SLICE_MS }: SliceOptions = {}): Promise<T | null> {
  for (;;) {
    if (!wanted()) return null;
    const started = now();
    do {
      const step = steps.next();
      if (step.done) return step.value;
    } while (now() - started < sliceMs);
    await nextTask();
  }
}
