// A long list of rows drawn the way a long list can be drawn cheaply: a slice
// more each frame the window is not busy elsewhere (so no single task builds
// thousands of rows, nor do they take time from a history being scrolled), in chunks the
// browser neither styles, lays out nor paints while they are out of view. Only
// the rows drawn so far are ever built; those still to come hold their room.
import { memo, type ReactNode } from "react";
import { useRowsInSlices } from "./useRowsInSlices";

/** Rows per chunk: few enough that a chunk scrolled into view is drawn at once. */
export const ROWS_PER_CHUNK = 25;
/** Rows added per frame. */
export const CHUNKED_ROWS_PER_SLICE = 50;

interface ChunkProps {
  row: (index: number) => ReactNode;
  from: number;
  to: number;
  rowHeight: number;
}

/**
 * One chunk. Out of view it keeps the size it had when last drawn ("auto"),
 * or, never drawn yet, its rows' expected height, so the scroll bar stays true.
 */
const Chunk = memo(function Chunk({ row, from, to, rowHeight }: ChunkProps) {
  const rows: ReactNode[] = [];
  for (let i = from; i < to; i++) rows.push(row(i));
  return (
    <div style={{ contentVisibility: "auto", containIntrinsicSize: `auto ${(to - from) * rowHeight}px` }} data-row-chunk>
      {rows}
    </div>
  );
});

/** `count` rows, row `i` being `row(i)`; `row` keeps its identity while the rows stay the same. */
export function RowsInChunks({ count, row, rowHeight }: { count: number; row: (index: number) => ReactNode; rowHeight: number }) {
  const shown = useRowsInSlices(count, CHUNKED_ROWS_PER_SLICE, true);
  const chunks: ReactNode[] = [];
  for (let from = 0; from < shown; from += ROWS_PER_CHUNK) {
    const to = Math.min(shown, from + ROWS_PER_CHUNK);
    chunks.push(<Chunk key={from} row={row} from={from} to={to} rowHeight={rowHeight} />);
  }
  // The rows still to come take their room from the start, so the list's length and its
  // scroll bar stay as they are while slices come in: a scroll bar that changed with every
  // slice had the whole height of the list drawn again in that frame.
  if (shown < count) chunks.push(<div key="to-come" aria-hidden="true" style={{ height: (count - shown) * rowHeight }} data-rows-to-come />);
  return chunks;
}
