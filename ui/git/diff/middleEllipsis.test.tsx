// A name that does not fit its room is cut in its middle with the ellipsis shown where the cut is.
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MiddleEllipsis } from "./MiddleEllipsis";

const measure = vi.hoisted(() => ({ available: true }));
// Every character 8 px wide in the row's font.
vi.mock("../../lib/textWidth", () => ({ textMeasure: () => (measure.available ? (text: string) => 8 * Array.from(text).length : null) }));

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  measure.available = true;
});

/** The name as drawn in a room `width` pixels wide. */
function drawn(name: string, width: number): { text: string; title: string | null } {
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({ width } as DOMRect);
  const { container } = render(<MiddleEllipsis text={name} title={`folder/${name}`} />);
  const box = container.querySelector("bdi")!;
  return { text: box.textContent ?? "", title: box.getAttribute("title") };
}

describe("a file tree name in a narrow row", () => {
  it.each([
    ["CURLOPT_PROGRESSFUNCTION.md", 100, "CURLO…ION.md"],
    ["SinglePhysicsGraphRef.uasset", 57, "Sin…set"],
    ["a.c", 100, "a.c"],
    ["long-name-in-no-room.txt", 4, "…"],
  ])("%s in %i px shows %s", (name, width, text) => {
    expect(drawn(name, width)).toEqual({ text, title: `folder/${name}` });
  });

  it("is cut at its end by the row's own truncation where the page cannot measure text", () => {
    measure.available = false;
    expect(drawn("CURLOPT_PROGRESSFUNCTION.md", 100).text).toBe("CURLOPT_PROGRESSFUNCTION.md");
  });
});
