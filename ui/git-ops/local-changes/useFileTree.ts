// A list's folder tree, built in this render for a short list and in slices for
// a long one: a hundred thousand changed files are laid out over many short
// tasks, and the tree shown last stays until the new one is whole.
import { useEffect, useMemo, useRef, useState } from "react";
import { runInSlices } from "../../lib/stepsInSlices";
import { buildFileTree, fileTreeSteps, type FileTreeNode } from "./fileTree";

/** From this many entries on, the tree is built in slices. */
export const SLICED_TREE_FROM = 2000;

type Entries = Parameters<typeof buildFileTree>[0];

export function useFileTree(entries: Entries): FileTreeNode[] {
  const sliced = entries.length >= SLICED_TREE_FROM;
  const atOnce = useMemo(() => (sliced ? null : buildFileTree(entries)), [entries, sliced]);
  const [built, setBuilt] = useState<{ from: Entries; tree: FileTreeNode[] } | null>(null);
  const shown = useRef<FileTreeNode[]>([]);
  useEffect(() => {
    if (!sliced) return;
    let wanted = true;
    void runInSlices(fileTreeSteps(entries), { wanted: () => wanted }).then((tree) => {
      if (wanted && tree) setBuilt({ from: entries, tree });
    });
    return () => {
      wanted = false;
    };
  }, [entries, sliced]);
  const tree = atOnce ?? (built?.from === entries ? built.tree : shown.current);
  useEffect(() => {
    shown.current = tree;
  });
  return tree;
}
