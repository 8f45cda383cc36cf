/**
 * Resolves once the browser has painted the current state: the next frame's
 * callback runs before that frame is drawn, and a task queued from it runs
 * after. Work that can wait (the other reads of a repository being opened)
 * awaits this, so it does not delay what the user is waiting to see.
 */
export function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame !== "function") return setTimeout(resolve, 0);
    requestAnimationFrame(() => setTimeout(resolve, 0));
  });
}
