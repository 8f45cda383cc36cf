// Whether the user is flying through the history: the list has jumped (moved
// further than it shows, as dragging its scroll bar or holding End does) a
// moment ago, or a jump took it to the end of what is loaded and it waits
// there for the next page (the user still holding End). Views beside the list whose new content can wait draw it once
// the flight is over, so that the frames of the flight hold only the list's
// own work; a list scrolled row by row (the arrow keys, the wheel) holds
// nothing back.
import { useEffect, useReducer, useRef } from "react";

/** How long after its last jump the list counts as still flying: a few times the keyboard's repeat. */
export const FLIGHT_MS = 150;

let lastJump = Number.NEGATIVE_INFINITY;
/** Since when the list has waited at its loaded end for a page, or null. */
let waitingSince: number | null = null;

export function noteHistoryJump(now = performance.now()) {
  lastJump = now;
}

/** Whether the list stands at the end of what is loaded while the next page is read. */
export function noteHistoryWaitingAtEnd(waiting: boolean, now = performance.now()) {
  if (waiting) {
    if (waitingSince === null) waitingSince = now;
    return;
  }
  // The page came: the next jump follows it, so the flight goes on a moment longer.
  if (waitingInFlight()) lastJump = now;
  waitingSince = null;
}

const waitingInFlight = () => waitingSince !== null && lastJump >= waitingSince - FLIGHT_MS;

export function historyIsFlying(now = performance.now()): boolean {
  return now - lastJump < FLIGHT_MS || waitingInFlight();
}

/**
 * `value`, except that while the history is flying a new value waits and the
 * one drawn before stays; the new one is drawn in the first frame after the
 * flight. Compares by identity: `value` must keep its identity while it holds
 * the same.
 */
export function useHeldWhileHistoryFlies<T>(value: T): T {
  const drawn = useRef(value);
  const [, wake] = useReducer((n: number) => n + 1, 0);
  const shown = value === drawn.current || !historyIsFlying() ? value : drawn.current;
  useEffect(() => {
    drawn.current = shown;
    if (shown === value) return;
    let frame = 0;
    const check = () => {
      if (historyIsFlying()) frame = requestAnimationFrame(check);
      else wake();
    };
    frame = requestAnimationFrame(check);
    return () => cancelAnimationFrame(frame);
  }, [shown, value]);
  return shown;
}
