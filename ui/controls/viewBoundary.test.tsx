// A view that throws while drawing shows its fault and a retry in its own
// place; its siblings keep working; retrying draws it again.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import "../i18n";
import { ViewBoundary } from "./ViewBoundary";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const failing = { now: true };
function Fragile() {
  if (failing.now) throw new TypeError("Cannot read properties of null (reading 'map')");
  return <p>drawn</p>;
}

describe("ViewBoundary", () => {
  it("keeps a fault in its view, retries on request, and draws nothing for a closed view", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    failing.now = true;
    const view = render(
      <div>
        <ViewBoundary name="sidebar">
          <Fragile />
        </ViewBoundary>
        <button type="button">still here</button>
      </div>,
    );
    const box = screen.getByTestId("view-failed-sidebar");
    expect(box.textContent).toContain("This part of the window ran into a problem.");
    expect(box.textContent).toContain("reading 'map'");
    expect(screen.getByText("still here")).toBeTruthy();

    failing.now = false;
    fireEvent.click(screen.getByTestId("view-retry"));
    expect(screen.getByText("drawn")).toBeTruthy();

    failing.now = true;
    view.rerender(
      <ViewBoundary name="curtain" hidden>
        <Fragile />
      </ViewBoundary>,
    );
    expect(screen.queryByTestId("view-failed-curtain")).toBeNull();
  });
});
