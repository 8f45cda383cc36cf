// How many commits the next history page asks for. While rows remain below the
// visible ones, a page is the usual size and comes in before the scroll gets
// there. A user already at the end of the loaded list (fewer rows below than
// the list shows) waits for every page, so each page asks for four times as
// many commits as are loaded and a long history is reached in a few steps
// instead of one page of 100 per frame: every step costs the user a round trip
// and a frame of the list.
import { NEXT_PAGE_SIZE } from "../repoStore";

/**
 * The largest page asked for while the user waits at the end of the list: the
 * page reads, lays out and draws a page in one task, which stays well under a
 * frame's worth of waiting at this size, where pages of 10,000 froze the window.
 */
export const LARGEST_WAITING_PAGE = 2_000;

export function historyPageSize(rowsBelow: number, rowsShown: number, loaded: number): number {
  if (rowsBelow >= rowsShown) return NEXT_PAGE_SIZE;
  return Math.min(LARGEST_WAITING_PAGE, Math.max(NEXT_PAGE_SIZE, 4 * loaded));
}
