// A change group's header shows the export's whole name and class where they fit, and cuts a
// name or class too long for its line in the middle, the ellipsis shown, with the class still
// right after the name and the count at the end.
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import "../i18n";
import { GroupHeader } from "./ChangeList";

// Every character 8 px wide in the header's fonts.
vi.mock("../lib/textWidth", () => ({ textMeasure: () => (text: string) => 8 * Array.from(text).length }));

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** The header's name and class as drawn when each is given `room` pixels, and the names' bases. */
function header(name: string, room: number) {
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({ width: room } as DOMRect);
  const { container } = render(<GroupHeader group={{ name, rows: [{ path: `${name}/X`, kind: "added", new: "1" }] }} />);
  const parts = [...container.querySelectorAll("[data-change-group] bdi")] as HTMLElement[];
  return {
    texts: parts.map((part) => part.textContent),
    titles: parts.map((part) => part.getAttribute("title")),
    bases: parts.map((part) => part.style.flex),
    count: container.querySelector("[data-change-group]")!.lastElementChild!.textContent,
  };
}

describe("a change group's header", () => {
  const long = "PersistentLevel.BP_Character_Locomotion_Controller_2(SkeletalMeshComponent)";
  it.each([
    ["fits whole", long, 2000, ["PersistentLevel.BP_Character_Locomotion_Controller_2", "(SkeletalMeshComponent)"]],
    ["is cut in the middle of name and class", long, 120, ["Persis…oller_2", "(Skele…ponent)"]],
    ["has no class", "Payload", 120, ["Payload"]],
  ])("%s", (_, name, room, texts) => {
    const drawn = header(name, room);
    expect(drawn.texts).toEqual(texts);
    expect(drawn.titles.every((title) => title === name)).toBe(true);
    expect(drawn.count).toBe("1");
  });

  it("sizes each part by its whole text, so the class stands right after a name that fits", () => {
    const drawn = header(long, 120);
    expect(drawn.bases).toEqual([`0 1 ${8 * 52 + 1}px`, `0 1 ${8 * 23 + 1}px`]);
  });
});
