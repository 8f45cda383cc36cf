// Scrolling the window's history list to its root commit as a user does:
// dragging the scroll bar to its end (the list scrolled to its end every frame)
// or holding End (scrolled to its end at the keyboard's repeat rate), timed in
// the page until the root commit's row is shown, with the longest frame meanwhile
// (the longest time between two painted frames, so every page task counts).

/** Resolves with { ms, longest } once the row of `root` shows; `everyMs` 0 scrolls every frame. */
export function scrollListToRoot(session, root, everyMs) {
  return session.executeAsync(
    `const [root, everyMs, done] = arguments;
     const start = performance.now();
     let last = start, longest = 0, timer = 0;
     const toEnd = () => {
       const list = document.querySelector('[data-commit-list]');
       if (list) list.scrollTop = list.scrollHeight;
     };
     const frame = () => {
       const now = performance.now();
       longest = Math.max(longest, now - last);
       last = now;
       const list = document.querySelector('[data-commit-list]');
       if (list && list.querySelector('[data-commit-hash="' + root + '"]')) {
         clearInterval(timer);
         done({ ms: now - start, longest });
         return;
       }
       if (!everyMs) toEnd();
       requestAnimationFrame(frame);
     };
     if (everyMs) timer = setInterval(toEnd, everyMs);
     toEnd();
     requestAnimationFrame(frame);`,
    [root, everyMs],
  );
}
