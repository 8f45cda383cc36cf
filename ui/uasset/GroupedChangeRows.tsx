// The change rows of an asset diff under their export headers, drawn only near the viewport:
// a package's diff can hold thousands of rows, and every one drawn would cost its paint. A list
// just shown makes its lines a slice a frame, those in view first and the ones kept ready beyond
// them last, so the frame that first shows the list costs what a slice costs, however tall the
// list's room is (every new line is styled and laid out in the frame it is made in).
import { useVirtualizer } from "@tanstack/react-virtual";
import { type ReactNode, useCallback, useMemo, useRef } from "react";
import { linesInViewFirst } from "../lib/linesInViewFirst";
import { useRowsInSlices } from "../lib/useRowsInSlices";
import type { AssetChange } from "./assetApi";
import type { ChangeGroup } from "./changeGroups";

/** Every header and row of the change lists is this tall. */
export const CHANGE_ROW_HEIGHT = 22;
/** Lines made in the frame that first shows a list, and in each frame after until all near the viewport are. */
export const LINES_PER_FRAME = 12;

export type ChangeListLine = { type: "header"; group: ChangeGroup } | { type: "row"; group: ChangeGroup; row: AssetChange; index: number };

/** The groups as the lines the list shows: each group's header, then its rows. */
export function changeListLines(groups: readonly ChangeGroup[]): ChangeListLine[] {
  const lines: ChangeListLine[] = [];
  for (const group of groups) {
    lines.push({ type: "header", group });
    group.rows.forEach((row, index) => lines.push({ type: "row", group, row, index }));
  }
  return lines;
}

export interface GroupedChangeRowsProps {
  groups: readonly ChangeGroup[];
  header: (group: ChangeGroup) => ReactNode;
  row: (row: AssetChange, group: ChangeGroup, index: number) => ReactNode;
  /** Shown instead of the rows when there are no groups. */
  empty: ReactNode;
  /** Drawn after the rows, inside the same scrolling area. */
  after?: ReactNode;
  testId?: string;
}

export function GroupedChangeRows({ groups, header, row, empty, after, testId }: GroupedChangeRowsProps) {
  const lines = useMemo(() => changeListLines(groups), [groups]);
  const scroller = useRef<HTMLDivElement>(null);
  const lineKey = useCallback((i: number) => {
    const line = lines[i]!;
    return line.type === "header" ? `h:${line.group.name}` : `r:${line.group.name}:${line.index}`;
  }, [lines]);
  const virtualizer = useVirtualizer({
    count: lines.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => CHANGE_ROW_HEIGHT,
    getItemKey: lineKey,
    overscan: 20,
    initialRect: { width: 320, height: 600 },
  });

  const near = virtualizer.getVirtualItems();
  const drawn = useRowsInSlices(near.length, LINES_PER_FRAME);
  const items = near.length <= drawn ? near : linesInViewFirst(near, virtualizer.range).slice(0, drawn);

  return (
    // Size containment as well: rows added while scrolling then change the layout of the list
    // alone, and the graph beside it is neither laid out nor painted again on every frame.
    <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto" style={{ contain: "strict", willChange: "transform" }} data-testid={testId}>
      {groups.length === 0 ? (
        empty
      ) : (
        <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }} data-change-lines={lines.length}>
          {items.map((item) => {
            const line = lines[item.index]!;
            return (
              <div key={item.key} className="absolute start-0 top-0 w-full"
                style={{ height: CHANGE_ROW_HEIGHT, transform: `translateY(${item.start}px)` }}>
                {line.type === "header" ? header(line.group) : row(line.row, line.group, line.index)}
              </div>
            );
          })}
        </div>
      )}
      {after}
    </div>
  );
}
