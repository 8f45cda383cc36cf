import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RefLabels } from "./RefLabels";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** Lays the labels out in a row of `room` pixels, each label `width` pixels wide with a 4-pixel gap. */
function layOut(room: number, width: number) {
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(function (this: HTMLElement) {
    return this.hasAttribute("data-ref-labels") ? room : 0;
  });
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
    const pills = Array.from(this.parentElement?.querySelectorAll("[data-ref-label]") ?? []);
    const i = pills.indexOf(this);
    const left = i < 0 ? 0 : i * (width + 4);
    const right = i < 0 ? room : left + width;
    return { left, right, top: 0, bottom: 16, width: right - left, height: 16, x: left, y: 0, toJSON: () => ({}) } as DOMRect;
  });
}

describe("ref labels of a row", () => {
  it.each([
    ["all fit", 400, ["main", "tag:v1", "remote:origin/main"], 3, null],
    ["the rest go into +N with their names in its tooltip", 140, ["main", "tag:v1", "remote:origin/main", "topic"], 2, "origin/main\ntopic"],
    ["at least one label shows", 40, ["main", "tag:v1"], 1, "v1"],
  ])("%s", (_name, room, labels, shown, tooltip) => {
    layOut(room, 50);
    const { container } = render(<RefLabels labels={labels} />);
    expect(container.querySelectorAll("[data-ref-label]")).toHaveLength(shown);
    const more = container.querySelector<HTMLElement>("[data-more-refs]");
    if (tooltip === null) expect(more).toBeNull();
    else {
      expect(more!.textContent).toBe(`+${labels.length - shown}`);
      expect(more!.title).toBe(tooltip);
    }
  });
});
