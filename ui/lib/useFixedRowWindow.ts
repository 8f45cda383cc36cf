// The rows of a long list of rows of one height that are in view, with a few
// more beyond each end, most of them ahead of the way it scrolls. A list that
// jumped (further than it shows, as a drag of its scroll bar or End does) has
// only the rows in view: rows beyond them would be drawn for nothing when the
// next jump follows. With one height for every row, where a row lies is one
// multiplication: nothing is measured or kept per row, so a list of hundreds of
// thousands of rows costs what its rows in view cost, however long it grows.
import { useCallback, useLayoutEffect, useState, type RefObject } from "react";
import { flushSync } from "react-dom";

export interface WindowRow {
  index: number;
  /** Pixels from the list's top. */
  start: number;
}

export interface RowWindow {
  rows: WindowRow[];
  /** The list's whole height in pixels. */
  totalSize: number;
  /** The list's inner width in pixels. */
  width: number;
  /** The first row in view, as of the last scroll. */
  first: number;
  /** How many rows the view holds (a fraction where the last is cut). */
  rowsInView: number;
  /** Scrolls so that the row is in the middle of the view. */
  scrollToIndex(index: number): void;
}

interface View {
  /** The first row in view. */
  first: number;
  /** Which way the list last scrolled: 1 down, -1 up. */
  direction: 1 | -1;
  /** Whether it last scrolled further than it shows. */
  jumped: boolean;
  height: number;
  width: number;
}

/** The size taken before the list has one (a page test's list has none). */
const FALLBACK = { height: 600, width: 1000 };

/** The view as the element shows it now, turned the way it moved from `previous`. */
function viewAfter(previous: View, seen: Omit<View, "direction" | "jumped">, rowsShown: number): View {
  if (seen.first === previous.first) return { ...seen, direction: previous.direction, jumped: previous.jumped };
  return { ...seen, direction: seen.first > previous.first ? 1 : -1, jumped: Math.abs(seen.first - previous.first) > rowsShown };
}

const sameView = (a: View, b: View) =>
  a.first === b.first && a.direction === b.direction && a.jumped === b.jumped && a.height === b.height && a.width === b.width;

/** Rows kept on the side the list scrolls away from: the few a turn of the wheel brings back. */
const BEHIND = 2;

/**
 * `startsAt`: where the list's first row stands in the scroller's content, in
 * pixels, for a list that shares its scroller with what is above it.
 */
export function useFixedRowWindow(scroller: RefObject<HTMLElement | null>, count: number, rowHeight: number, overscan: number, startsAt = 0): RowWindow {
  const [view, setView] = useState<View>({ first: 0, direction: 1, jumped: false, ...FALLBACK });

  const update = useCallback(
    (now: boolean) => {
      const element = scroller.current;
      if (!element) return;
      const seen = {
        first: Math.max(0, Math.floor((element.scrollTop - startsAt) / rowHeight)),
        height: element.clientHeight || FALLBACK.height,
        width: element.clientWidth || FALLBACK.width,
      };
      const apply = () =>
        setView((previous) => {
          const next = viewAfter(previous, seen, Math.ceil(seen.height / rowHeight));
          return sameView(previous, next) ? previous : next;
        });
      // Rows scrolled into view are drawn before the frame that shows them.
      if (now) flushSync(apply);
      else apply();
    },
    [scroller, rowHeight, startsAt],
  );

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    update(false);
    const onScroll = () => update(true);
    element.addEventListener("scroll", onScroll, { passive: true });
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(() => update(false));
    observer?.observe(element);
    return () => {
      element.removeEventListener("scroll", onScroll);
      observer?.disconnect();
    };
  }, [scroller, update]);

  // `overscan` rows are kept ready ahead of the way the list scrolls, fewer behind it.
  const ahead = view.jumped ? 0 : overscan;
  const behind = view.jumped ? 0 : BEHIND;
  const first = Math.max(0, view.first - (view.direction > 0 ? behind : ahead));
  const last = Math.min(count - 1, view.first + Math.ceil(view.height / rowHeight) + (view.direction > 0 ? ahead : behind));
  const rows: WindowRow[] = [];
  for (let index = first; index <= last; index++) rows.push({ index, start: index * rowHeight });

  const scrollToIndex = useCallback(
    (index: number) => {
      const element = scroller.current;
      if (!element) return;
      const height = element.clientHeight || FALLBACK.height;
      element.scrollTop = Math.max(0, startsAt + index * rowHeight - (height - rowHeight) / 2);
      update(false);
    },
    [scroller, rowHeight, startsAt, update],
  );

  return { rows, totalSize: count * rowHeight, width: view.width, first: view.first, rowsInView: view.height / rowHeight, scrollToIndex };
}
