// What the window benchmarks time in the page: from an action until what it
// should show is in the page and painted, with the longest gap between two turns
// of the page's event loop meanwhile (a task that ran that long kept the window
// from painting and answering).

/** Gaps between two turns of the page this long or longer are listed, to be weighed by the page thread's own time. */
export const LISTED_GAP_MS = 30;

/**
 * Runs the page script `act`, and resolves with [milliseconds until the page
 * expression `done` holds once painted (-1 past `limitMs`), the longest gap from the
 * act until `tailMs` after that paint, the wall clock (Date.now) of the act, and the
 * gaps of at least LISTED_GAP_MS as [start after the act, length]]. `prelude` is page
 * script both can use, run before the clock starts, as is `before` (say, opening the
 * menu the act clicks in).
 */
export const watchUntilPainted = (session, { act, done, prelude = "", before = "", tailMs = 0, limitMs = 600000 }) =>
  session.executeAsync(
    `const finishWith = arguments[arguments.length - 1];
     ${prelude}
     const refreshed = () => ${done};
     let longest = 0;
     let last = performance.now();
     let ticking = true;
     const gaps = [];
     const channel = new MessageChannel();
     channel.port1.onmessage = () => {
       const now = performance.now();
       if (now - last >= ${LISTED_GAP_MS}) gaps.push([last - start, now - last]);
       longest = Math.max(longest, now - last);
       last = now;
       if (ticking) channel.port2.postMessage(0);
     };
     let finished = false;
     const finish = (ms) => {
       if (finished) return;
       finished = true;
       observer.disconnect();
       clearTimeout(limit);
       setTimeout(() => { ticking = false; finishWith([ms, longest, wallStart, gaps]); }, ${tailMs});
     };
     const observer = new MutationObserver(() => {
       if (finished || !refreshed()) return;
       requestAnimationFrame(() => setTimeout(() => finish(performance.now() - start), 0));
     });
     observer.observe(document.body, { subtree: true, childList: true, characterData: true });
     const limit = setTimeout(() => finish(-1), ${limitMs});
     ${before}
     channel.port2.postMessage(0);
     const start = performance.now();
     const wallStart = Date.now();
     ${act}`,
  );
