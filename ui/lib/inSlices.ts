// Work over a long list done a slice at a time, the page drawing and
// answering between slices: thousands of items never make one long task.
import { nextTask } from "./nextTask";

/** `map` over every item, in order, `perSlice` items to a task. */
export async function mapInSlices<T, U>(
  items: readonly T[],
  perSlice: number,
  map: (item: T) => U,
  pause: () => Promise<void> = nextTask,
): Promise<U[]> {
  const out: U[] = [];
  for (let start = 0; start < items.length; start += perSlice) {
    if (start > 0) await pause();
    const end = Math.min(items.length, start + perSlice);
    for (let i = start; i < end; i += 1) out.push(map(items[i]));
  }
  return out;
}
