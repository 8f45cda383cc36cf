// The reads a user waits for (an operation's refresh, a repository opening, the
// refresh on focus) run one after another. Work that only checks what is already
// on screen (that the loaded history rows are still git's) waits until none of
// them runs, so its cost, which grows with what was loaded, never delays them.
import { moduleState } from "../lib/moduleState";

const reads = moduleState("reads the user waits for", () => ({ running: 0, waiting: [] as Array<() => void> }));

/** Runs `read` as reads a user waits for. */
export async function readsUserWaitsFor<T>(read: () => Promise<T>): Promise<T> {
  reads.running += 1;
  try {
    return await read();
  } finally {
    reads.running -= 1;
    if (reads.running === 0) {
      const ready = reads.waiting;
      reads.waiting = [];
      for (const resume of ready) resume();
    }
  }
}

/** Resolves once no reads a user waits for are running (at once when none is). */
export function afterReadsUserWaitsFor(): Promise<void> {
  return reads.running === 0 ? Promise.resolve() : new Promise((resolve) => reads.waiting.push(resolve));
}
