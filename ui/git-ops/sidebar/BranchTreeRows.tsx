// The rows of one branch section of the sidebar. Its tree is built only while
// the section is drawn (a closed section builds nothing, however many branches
// a clone's remotes hold), once per branch list, and flattened again only when
// a folder opens or closes.
import { useCallback, useMemo, type ReactNode } from "react";
import type { Branch } from "../../git/types";
import { RowsInChunks } from "../../lib/RowsInChunks";
import { flattenBranchTree, type BranchTreeNode } from "./branchTree";

export interface BranchTreeRowsProps {
  branches: Branch[];
  /** The section's tree of `branches`; keeps its identity. */
  tree: (branches: Branch[]) => BranchTreeNode[];
  collapsed: Set<string>;
  /** A row; keeps its identity while the rows look the same. */
  row: (node: BranchTreeNode) => ReactNode;
  rowHeight: number;
  /** Shown when the section has no rows. */
  empty: ReactNode;
}

export function BranchTreeRows({ branches, tree, collapsed, row, rowHeight, empty }: BranchTreeRowsProps) {
  const nodes = useMemo(() => tree(branches), [tree, branches]);
  const rows = useMemo(() => flattenBranchTree(nodes, collapsed), [nodes, collapsed]);
  const rowAt = useCallback((index: number) => row(rows[index]), [row, rows]);
  if (rows.length === 0) return empty;
  return <RowsInChunks count={rows.length} row={rowAt} rowHeight={rowHeight} />;
}
