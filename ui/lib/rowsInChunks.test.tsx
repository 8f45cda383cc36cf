import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CHUNKED_ROWS_PER_SLICE, ROWS_PER_CHUNK, RowsInChunks } from "./RowsInChunks";
import { MOST_FRAMES_WAITED } from "./useRowsInSlices";

describe("RowsInChunks", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] }));
  afterEach(() => vi.useRealTimers());

  it("builds only the rows drawn so far, a slice a frame, in chunks that keep their place when out of view", () => {
    const built: number[] = [];
    const row = (i: number) => {
      built.push(i);
      return <div key={i} data-row={i} />;
    };
    const count = 3 * CHUNKED_ROWS_PER_SLICE + 7;
    const { container } = render(<RowsInChunks count={count} row={row} rowHeight={26} />);
    expect(container.querySelectorAll("[data-row]")).toHaveLength(CHUNKED_ROWS_PER_SLICE);
    expect(built).toHaveLength(CHUNKED_ROWS_PER_SLICE);

    act(() => vi.advanceTimersToNextFrame());
    // The chunks drawn before are not built again when a slice is added.
    expect(built).toHaveLength(2 * CHUNKED_ROWS_PER_SLICE);
    for (let i = 0; i < 3; i++) act(() => vi.advanceTimersToNextFrame());

    const rows = [...container.querySelectorAll("[data-row]")].map((r) => Number(r.getAttribute("data-row")));
    expect(rows).toEqual([...Array(count).keys()]);
    const chunks = [...container.querySelectorAll<HTMLElement>("[data-row-chunk]")];
    expect(chunks).toHaveLength(Math.ceil(count / ROWS_PER_CHUNK));
    expect(chunks[0].children).toHaveLength(ROWS_PER_CHUNK);
    expect(chunks[0].style.containIntrinsicSize).toBe(`auto ${ROWS_PER_CHUNK * 26}px`);
    expect(chunks.at(-1)!.style.containIntrinsicSize).toBe(`auto ${(count % ROWS_PER_CHUNK) * 26}px`);
  });

  it("gives the list its whole length from the first slice, so its scroll bar never changes as slices come in", () => {
    const count = 3 * CHUNKED_ROWS_PER_SLICE + 7;
    const { container } = render(<RowsInChunks count={count} row={(i) => <div key={i} data-row={i} />} rowHeight={26} />);
    const length = () => {
      const chunks = [...container.querySelectorAll<HTMLElement>("[data-row-chunk]")];
      const drawn = chunks.reduce((sum, chunk) => sum + Number(chunk.style.containIntrinsicSize.match(/(\d+)px/)![1]), 0);
      const toCome = container.querySelector<HTMLElement>("[data-rows-to-come]");
      return drawn + (toCome ? parseFloat(toCome.style.height) : 0);
    };
    for (let slice = 1; slice <= 4; slice++) {
      expect(container.querySelectorAll("[data-row]")).toHaveLength(Math.min(count, slice * CHUNKED_ROWS_PER_SLICE));
      expect(length()).toBe(count * 26);
      act(() => vi.advanceTimersToNextFrame());
    }
    expect(container.querySelector("[data-rows-to-come]")).toBeNull();
    expect(length()).toBe(count * 26);
  });

  it("draws the rows again when the row maker changes", () => {
    const { container, rerender } = render(<RowsInChunks count={3} row={(i) => <p key={i}>a{i}</p>} rowHeight={26} />);
    expect(container.textContent).toBe("a0a1a2");
    rerender(<RowsInChunks count={2} row={(i) => <p key={i}>b{i}</p>} rowHeight={26} />);
    expect(container.textContent).toBe("b0b1");
  });

  it("adds a slice only after a frame that came on time, waiting a few long frames at most", () => {
    vi.useRealTimers();
    let queued: FrameRequestCallback[] = [];
    vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => queued.push(callback));
    vi.stubGlobal("cancelAnimationFrame", () => {});
    const frameAt = (time: number) =>
      act(() => {
        const due = queued;
        queued = [];
        due.forEach((callback) => callback(time));
      });
    try {
      const { container } = render(<RowsInChunks count={4 * CHUNKED_ROWS_PER_SLICE} row={(i) => <div key={i} data-row={i} />} rowHeight={26} />);
      const drawn = () => container.querySelectorAll("[data-row]").length;
      frameAt(0);
      expect(drawn()).toBe(2 * CHUNKED_ROWS_PER_SLICE);
      // Frames of 40 ms: the window is busy elsewhere, so the next slice waits.
      let time = 0;
      for (let i = 0; i < MOST_FRAMES_WAITED; i++) frameAt((time += 40));
      expect(drawn()).toBe(2 * CHUNKED_ROWS_PER_SLICE);
      // It waits no longer than that, busy or not.
      frameAt((time += 40));
      expect(drawn()).toBe(3 * CHUNKED_ROWS_PER_SLICE);
      // A frame on time adds the next at once.
      frameAt((time += 16));
      expect(drawn()).toBe(4 * CHUNKED_ROWS_PER_SLICE);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
