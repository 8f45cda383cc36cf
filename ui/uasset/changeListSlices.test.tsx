// A change list just shown makes a slice of its lines in the frame that shows it, those in
// view first, however long the list: the rest near the viewport follow a slice a frame.
import { cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { AssetChange } from "./assetApi";
import { groupChangesByExport } from "./changeGroups";
import { linesInViewFirst } from "../lib/linesInViewFirst";
import { changeListLines, GroupedChangeRows, LINES_PER_FRAME } from "./GroupedChangeRows";

beforeAll(() => {
  // The list's room: 600 pixels high, 27 lines.
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1000 });
});
afterEach(cleanup);

/** `groups` exports of `rowsEach` changed rows. */
function changes(groups: number, rowsEach: number): AssetChange[] {
  const rows: AssetChange[] = [];
  for (let g = 0; g < groups; g++)
    for (let r = 0; r < rowsEach; r++) rows.push({ path: `Export_${String(g).padStart(6, "0")}(Class)/Field${r}`, kind: "changed", old: "1", new: "2" });
  return rows;
}

/** The texts of the lines drawn, top to bottom. */
function drawn(container: HTMLElement): string[] {
  return [...container.querySelectorAll<HTMLElement>("[data-line]")]
    .sort((a, b) => Number(a.parentElement!.style.transform.match(/[\d.]+/)![0]) - Number(b.parentElement!.style.transform.match(/[\d.]+/)![0]))
    .map((line) => line.textContent!);
}

describe("a change list just shown", () => {
  it.each([
    [1, 1],
    [3, 2],
    [5, 4],
    [40, 3],
    [2000, 2],
    [5000, 1],
  ])("of %i exports with %i rows each makes one slice of its first lines at once, then the rest near the view", async (groups, rowsEach) => {
    const groupsOf = groupChangesByExport(changes(groups, rowsEach));
    const lines = changeListLines(groupsOf).map((line) => (line.type === "header" ? line.group.name : line.row.path));
    const { container } = render(
      <GroupedChangeRows groups={groupsOf} empty={<span />}
        header={(group) => <span data-line="">{group.name}</span>} row={(row) => <span data-line="">{row.path}</span>} />,
    );
    expect(drawn(container)).toEqual(lines.slice(0, LINES_PER_FRAME));
    // The frames after add what is in view and kept ready below it, never the whole of a long list.
    const inView = Math.min(lines.length, 27);
    await waitFor(() => expect(drawn(container).length).toBeGreaterThanOrEqual(inView));
    expect(drawn(container)).toEqual(lines.slice(0, drawn(container).length));
    expect(drawn(container).length).toBeLessThanOrEqual(inView + 21);
  });

  it("puts the lines in view before those kept ready beyond them", () => {
    const near = [3, 4, 5, 6, 7, 8, 9, 10].map((index) => ({ index }));
    expect(linesInViewFirst(near, { startIndex: 6, endIndex: 8 }).map((l) => l.index)).toEqual([6, 7, 8, 3, 4, 5, 9, 10]);
    expect(linesInViewFirst(near, null)).toEqual(near);
  });
});
