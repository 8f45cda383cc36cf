// A list's folder tree and its rows in order, built in this render for a short
// list and in slices for a long one: a hundred thousand changed files are laid
// out over many short tasks, and the tree shown last stays until the new one is whole.
import { useEffect, useMemo, useRef, useState } from "react";
import { runAtOnce, runInSlices, type Steps } from "../../lib/stepsInSlices";
import { buildFileTree, fileTreeSteps } from "./fileTree";
import { treeRowOrderSteps, type TreeRowOrder } from "./treeRows";

/** From this many entries on, the tree is built in slices. */
export const SLICED_TREE_FROM = 2000;

type Entries = Parameters<typeof fileTreeSteps>[0];

function* treeAndRowsSteps(entries: Entries): Steps<TreeRowOrder> {
  return yield* treeRowOrderSteps(yield* fileTreeSteps(entries));
}

/** The tree and its rows built in this task. */
const builtAtOnce = (entries: Entries) => runAtOnce(treeRowOrderSteps(buildFileTree(entries)));

const NO_ROWS = builtAtOnce([]);

export function useFileTree(entries: Entries): TreeRowOrder {
  const sliced = entries.length >= SLICED_TREE_FROM;
  const atOnce = useMemo(() => (sliced ? null : builtAtOnce(entries)), [entries, sliced]);
  const [built, setBuilt] = useState<{ from: Entries; order: TreeRowOrder } | null>(null);
  const shown = useRef<TreeRowOrder>(NO_ROWS);
  useEffect(() => {
    if (!sliced) return;
    let wanted = true;
    void runInSlices(treeAndRowsSteps(entries), { wanted: () => wanted }).then((order) => {
      if (wanted && order) setBuilt({ from: entries, order });
    });
    return () => {
      wanted = false;
    };
  }, [entries, sliced]);
  const order = atOnce ?? (built?.from === entries ? built.order : shown.current);
  useEffect(() => {
    shown.current = order;
  });
  return order;
}
