// How many calls to the back-end are waiting for their reply, for views that
// look for work that takes long only while something is waited for.
type Listener = (pending: number) => void;

let pending = 0;
const listeners = new Set<Listener>();

function tell(): void {
  for (const listener of listeners) listener(pending);
}

/** Counts `reply` as pending until it settles; returns it unchanged. */
export function countWhilePending<T>(reply: Promise<T>): Promise<T> {
  pending += 1;
  tell();
  const settle = () => {
    pending -= 1;
    tell();
  };
  reply.then(settle, settle);
  return reply;
}

export function callsPending(): number {
  return pending;
}

/** Calls `listener` with the count each time it changes; returns the unsubscribe. */
export function onCallsPending(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
