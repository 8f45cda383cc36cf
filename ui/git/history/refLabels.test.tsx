import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { fittingRefLabels, refLabelWidth } from "./refLabelFit";
import { RefLabels } from "./RefLabels";

afterEach(cleanup);

describe("ref labels of a row", () => {
  // Each label 50 pixels wide, 4 pixels apart, beside a "+N" pill as wide as its text.
  it.each([
    ["all fit", 400, 3, 3],
    ["all fit exactly", 158, 3, 3],
    ["the rest go into +N", 140, 4, 2],
    ["one pixel short of the last", 157, 3, 2],
    ["at least one label shows", 40, 2, 1],
    ["no labels", 100, 0, 0],
  ])("%s", (_name, room, count, shown) => {
    const labels = ["main", "tag:v1", "remote:origin/main", "topic"].slice(0, count);
    expect(fittingRefLabels(labels, room, () => 50)).toBe(shown);
  });

  it("draws the labels that fit and names the rest in the +N pill's tooltip", () => {
    const labels = ["main", "tag:v1", "remote:origin/main", "topic"];
    const room = refLabelWidth("main") + 4 + refLabelWidth("tag:v1") + 30;
    const { container } = render(<RefLabels labels={labels} room={room} />);
    expect([...container.querySelectorAll("[data-ref-label]")].map((l) => l.getAttribute("data-ref-label"))).toEqual(["main", "tag:v1"]);
    const more = container.querySelector<HTMLElement>("[data-more-refs]")!;
    expect(more.textContent).toBe("+2");
    expect(more.title).toBe("origin/main\ntopic");
    cleanup();
    expect(render(<RefLabels labels={labels} room={1000} />).container.querySelector("[data-more-refs]")).toBeNull();
  });

  it("counts a tag's icon and never more than a label's widest", () => {
    expect(refLabelWidth("tag:v1")).toBeGreaterThan(refLabelWidth("v1"));
    expect(refLabelWidth("x".repeat(500))).toBe(181);
  });
});
