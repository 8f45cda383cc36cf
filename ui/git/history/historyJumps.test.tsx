import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FLIGHT_MS, historyIsFlying, noteHistoryJump, noteHistoryWaitingAtEnd, useHeldWhileHistoryFlies } from "./historyJumps";

function Shown({ value }: { value: string }) {
  return <span>{useHeldWhileHistoryFlies(value)}</span>;
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["performance", "requestAnimationFrame", "cancelAnimationFrame", "setTimeout", "clearTimeout"] });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("what waits while the user flies through the history", () => {
  it("shows a new value at once when the list is still, and after the flight while it jumps", () => {
    const view = render(<Shown value="first" />);
    view.rerender(<Shown value="second" />);
    expect(view.container.textContent).toBe("second");

    act(() => noteHistoryJump());
    view.rerender(<Shown value="third" />);
    view.rerender(<Shown value="fourth" />);
    expect(view.container.textContent).toBe("second");
    act(() => {
      vi.advanceTimersByTime(FLIGHT_MS / 2);
      noteHistoryJump();
      vi.advanceTimersByTime(FLIGHT_MS / 2);
    });
    expect(view.container.textContent).toBe("second");
    act(() => vi.advanceTimersByTime(FLIGHT_MS + 50));
    expect(view.container.textContent).toBe("fourth");
  });

  it("goes on flying while a jump to the end waits there for the next page, and a moment after it came", () => {
    noteHistoryJump();
    noteHistoryWaitingAtEnd(true);
    vi.advanceTimersByTime(FLIGHT_MS * 10);
    expect(historyIsFlying()).toBe(true);
    noteHistoryWaitingAtEnd(false);
    expect(historyIsFlying()).toBe(true);
    vi.advanceTimersByTime(FLIGHT_MS);
    expect(historyIsFlying()).toBe(false);
    // Waiting at the end without a jump that took the list there (a short list, a slow first page) is no flight.
    vi.advanceTimersByTime(FLIGHT_MS);
    noteHistoryWaitingAtEnd(true);
    vi.advanceTimersByTime(FLIGHT_MS * 2);
    expect(historyIsFlying()).toBe(false);
    noteHistoryWaitingAtEnd(false);
  });
});
