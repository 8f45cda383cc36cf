// How many rows of a long list to draw now: the first slice at once, then one
// more slice each frame, so thousands of rows arrive over several short tasks
// instead of one that holds the window.
import { useEffect, useState } from "react";

/** Rows drawn per frame. */
export const ROWS_PER_SLICE = 200;

export function useRowsInSlices(total: number, perSlice = ROWS_PER_SLICE): number {
  const [drawn, setDrawn] = useState(perSlice);
  useEffect(() => {
    if (drawn >= total) return;
    const frame = requestAnimationFrame(() => setDrawn((n) => n + perSlice));
    return () => cancelAnimationFrame(frame);
  }, [drawn, total, perSlice]);
  return Math.min(drawn, total);
}
