// The program's web processes as Linux shows them: what they hold, and how
// long the page's thread (a web process's main thread) ran and how long it
// waited for a CPU. A gap between two turns of the page is the page's own work
// only as far as that thread ran in it; on a loaded machine the rest is the
// thread waiting to be given a CPU.
import { readFileSync } from "node:fs";

export const processName = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "";
  }
};
const childrenOf = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
};
export const descendants = (pid) => childrenOf(pid).flatMap((child) => [child, ...descendants(child)]);

/** The web processes below the program's process. */
export const webProcesses = (programPid) => descendants(programPid).filter((pid) => processName(pid).startsWith("WebKitWebProces"));

/** Nanoseconds a thread has run and has waited, runnable, for a CPU (Linux schedstat); null once it is gone. */
function threadClock(pid) {
  try {
    const [ran, waited] = readFileSync(`/proc/${pid}/task/${pid}/schedstat`, "utf8").trim().split(/\s+/).map(Number);
    return { ran, waited };
  } catch {
    return null;
  }
}

/**
 * Samples the main thread of every web process of the program every
 * `everyMs`, with the wall clock (Date.now). `within(from, to)` tells, for the
 * wall-clock span from..to, the most milliseconds any page thread can have
 * run in it and how long that thread waited for a CPU meanwhile: an upper
 * bound, read from the samples around the span (the sampler itself may be
 * kept waiting on a loaded machine), never more than the span.
 */
export function pageThreadClock(programPid, everyMs = 5) {
  let samples = [];
  const timer = setInterval(() => {
    const threads = new Map();
    for (const pid of webProcesses(programPid)) {
      const clock = threadClock(pid);
      if (clock) threads.set(pid, clock);
    }
    samples.push({ at: Date.now(), threads });
  }, everyMs);
  return {
    within(from, to) {
      const span = to - from;
      const before = samples.findLast((s) => s.at <= from);
      const after = samples.find((s) => s.at >= to);
      // Not sampled around the span: all of it may have been the page's work.
      if (!before || !after) return { ran: span, waited: 0 };
      let ran = 0;
      let waited = 0;
      for (const [pid, end] of after.threads) {
        const start = before.threads.get(pid);
        if (!start) continue;
        const thread = (end.ran - start.ran) / 1e6;
        if (thread >= ran) [ran, waited] = [thread, (end.waited - start.waited) / 1e6];
      }
      return { ran: Math.min(span, ran), waited: Math.min(span, waited) };
    },
    /**
     * Of the gaps ([start after wallStart, length] in ms), the one in which a
     * page thread ran longest: {ran, waited, at, length}.
     */
    longestWork(wallStart, gaps) {
      let work = { ran: 0, waited: 0, at: 0, length: 0 };
      for (const [at, length] of gaps) {
        const { ran, waited } = this.within(wallStart + at, wallStart + at + length);
        if (ran > work.ran) work = { ran, waited, at, length };
      }
      return work;
    },
    /** Forgets the samples taken so far. */
    clear() {
      samples = [];
    },
    stop() {
      clearInterval(timer);
    },
  };
}
