import { act, cleanup, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useFixedRowWindow, type RowWindow } from "./useFixedRowWindow";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** A list of `count` rows of 28 pixels in a view of 10 rows, scrolled to `at.top` pixels. */
function mount(count: number, at: { top: number }, startsAt = 0) {
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(280);
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(900);
  vi.spyOn(HTMLElement.prototype, "scrollTop", "get").mockImplementation(() => at.top);
  const seen: { window: RowWindow | null } = { window: null };
  function List() {
    const scroller = useRef<HTMLDivElement>(null);
    seen.window = useFixedRowWindow(scroller, count, 28, 6, startsAt);
    return <div ref={scroller} data-list />;
  }
  const view = render(<List />);
  const list = view.container.querySelector("[data-list]")!;
  const scrollTo = (top: number) => act(() => {
    at.top = top;
    list.dispatchEvent(new Event("scroll"));
  });
  const shown = () => seen.window!.rows.map((r) => r.index);
  return { seen, scrollTo, shown, list: list as HTMLElement };
}

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe("the rows of a list in view", () => {
  it("are the rows in view, most of the rows kept ahead of the way it scrolls", () => {
    const { seen, scrollTo, shown } = mount(1000, { top: 0 });
    expect(shown()).toEqual(range(0, 16));
    expect(seen.window!.totalSize).toBe(28_000);
    expect(seen.window!.width).toBe(900);
    expect(seen.window!.rows[3].start).toBe(84);

    // Steps of less than a view keep six rows ready ahead and two behind.
    scrollTo(28 * 3 + 10);
    expect(shown()).toEqual(range(1, 19));
    scrollTo(28 * 8);
    expect(shown()).toEqual(range(6, 24));
    scrollTo(28 * 5);
    expect(shown()).toEqual(range(0, 17));
    expect(seen.window!.first).toBe(5);
    expect(seen.window!.rowsInView).toBe(10);
  });

  it("has only the rows in view after a jump, and rows ahead again from the next step", () => {
    const { seen, scrollTo, shown } = mount(1000, { top: 0 });
    scrollTo(28 * 500 + 10);
    expect(shown()).toEqual(range(500, 510));
    expect(seen.window!.first).toBe(500);
    scrollTo(28 * 400);
    expect(shown()).toEqual(range(400, 410));
    scrollTo(28 * 403);
    expect(shown()).toEqual(range(401, 419));
    // At the end, no rows past the last.
    scrollTo(28 * 990);
    expect(shown()).toEqual(range(990, 999));
    scrollTo(28 * 985);
    expect(shown()).toEqual(range(979, 997));
  });

  it("scrolls a row to the middle of the view", () => {
    const at = { top: 0 };
    const { seen, shown, list: element } = mount(1000, at);
    const set = vi.fn((top: number) => (at.top = top));
    Object.defineProperty(element, "scrollTop", { get: () => at.top, set, configurable: true });
    act(() => seen.window!.scrollToIndex(300));
    expect(set).toHaveBeenCalledWith(300 * 28 - (280 - 28) / 2);
    expect(shown()).toContain(300);
  });

  it("counts its rows from where it starts in a scroller it shares with what is above it", () => {
    const at = { top: 0 };
    const { seen, scrollTo, shown, list: element } = mount(1000, at, 560);
    // Still below the view: its first rows are ready; once above it, none.
    expect(shown()).toEqual(range(0, 16));
    scrollTo(560 + 28 * 500);
    expect(shown()).toEqual(range(500, 510));
    scrollTo(560 + 28 * 2000);
    expect(shown()).toEqual([]);
    const set = vi.fn((top: number) => (at.top = top));
    Object.defineProperty(element, "scrollTop", { get: () => at.top, set, configurable: true });
    act(() => seen.window!.scrollToIndex(300));
    expect(set).toHaveBeenCalledWith(560 + 300 * 28 - (280 - 28) / 2);
  });

  it("has no rows for an empty list", () => {
    expect(mount(0, { top: 0 }).shown()).toEqual([]);
  });
});
