// A sort written as steps (see stepsInSlices): a list longer than a step is
// merge-sorted, pausing after every `perStep` elements placed, so a folder of a
// hundred thousand files is put in order over many short tasks. Stable, as
// Array.prototype.sort is: the order is the one that sort gives.
import type { Steps } from "./stepsInSlices";

export function* sortedInSteps<T>(list: T[], compare: (a: T, b: T) => number, perStep: number): Steps<T[]> {
  const n = list.length;
  if (n <= perStep) return list.sort(compare);
  let from = list.slice();
  let to: T[] = new Array<T>(n);
  let placed = 0;
  for (let width = 1; width < n; width *= 2) {
    for (let low = 0; low < n; low += 2 * width) {
      const middle = Math.min(low + width, n);
      const high = Math.min(low + 2 * width, n);
      let i = low;
      let j = middle;
      for (let k = low; k < high; k++) {
        to[k] = j >= high || (i < middle && compare(from[i], from[j]) <= 0) ? from[i++] : from[j++];
        if (++placed === perStep) {
          placed = 0;
          yield;
        }
      }
    }
    [from, to] = [to, from];
  }
  return from;
}
