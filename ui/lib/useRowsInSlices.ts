// How many rows of a long list to draw now: the first slice at once, then one
// more slice each frame, so thousands of rows arrive over several short tasks
// instead of one that holds the window. A list that can wait (`inQuietFrames`)
// adds its slices only after a frame that came on time: while the window is
// busy elsewhere (a history scrolled to its end, a page of it coming in), its
// frames are long and the slices wait for them to end, up to a few frames.
import { useEffect, useRef, useState } from "react";

/** Rows drawn per frame. */
export const ROWS_PER_SLICE = 200;
/** A frame longer than this says the window is busy. */
export const BUSY_FRAME_MS = 25;
/** The most frames a slice waits for a quiet one, so a list always fills, however busy the window stays. */
export const MOST_FRAMES_WAITED = 10;

/**
 * `firstSlice` rows are drawn in the task that mounts the list (a slice, unless
 * the list says otherwise): a list of costly rows draws none there, so the view
 * that holds it is drawn and painted before its first row.
 */
export function useRowsInSlices(total: number, perSlice = ROWS_PER_SLICE, inQuietFrames = false, firstSlice = perSlice): number {
  const [drawn, setDrawn] = useState(firstSlice);
  /** When the frame that last added a slice, or last waited, began. */
  const lastFrame = useRef<number | null>(null);
  useEffect(() => {
    if (drawn >= total) return;
    let waited = 0;
    let frame = 0;
    const tick = (now: number) => {
      const busy = lastFrame.current !== null && now - lastFrame.current > BUSY_FRAME_MS;
      lastFrame.current = now;
      if (inQuietFrames && busy && waited < MOST_FRAMES_WAITED) {
        waited += 1;
        frame = requestAnimationFrame(tick);
        return;
      }
      setDrawn((n) => n + perSlice);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [drawn, total, perSlice, inQuietFrames]);
  return Math.min(drawn, total);
}
