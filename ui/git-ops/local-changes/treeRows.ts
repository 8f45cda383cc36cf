// The rows of a folder tree as a list shows them: folders before their
// contents, the contents of collapsed folders left out. The rows of the whole
// tree, every folder open, are laid out once per tree (in steps, with the tree
// itself); a collapsed folder then hides one range of them. Which row shows at
// a place is found through the few collapsed folders, so neither a collapse nor
// drawing the rows in view walks the files of a long list.
import type { Steps } from "../../lib/stepsInSlices";
import type { FileTreeNode } from "./fileTree";

export interface TreeRow {
  node: FileTreeNode;
  depth: number;
}

/** Rows laid out between two points where the work may pause. */
export const ROWS_PER_STEP = 2000;

/** The tree's rows in order with every folder open. */
export interface TreeRowOrder {
  readonly tree: FileTreeNode[];
  readonly nodes: readonly FileTreeNode[];
  readonly depths: Uint16Array;
  /** For a folder's row, the row after its last descendant. */
  readonly ends: Int32Array;
  /** Each folder's row by its path. */
  readonly folders: ReadonlyMap<string, number>;
}

/** Counts the rows of `tree`, pausing every ROWS_PER_STEP rows. */
function* rowCount(tree: FileTreeNode[]): Steps<number> {
  let count = 0;
  const stack: FileTreeNode[][] = [tree];
  while (stack.length > 0) {
    for (const node of stack.pop()!) {
      count += 1;
      if (count % ROWS_PER_STEP === 0) yield;
      if (node.type === "folder") stack.push(node.children);
    }
  }
  return count;
}

/** The row order of `tree`, laid out in steps of ROWS_PER_STEP rows. */
export function* treeRowOrderSteps(tree: FileTreeNode[]): Steps<TreeRowOrder> {
  const count = yield* rowCount(tree);
  yield;
  const nodes: FileTreeNode[] = new Array(count);
  const depths = new Uint16Array(count);
  const ends = new Int32Array(count);
  const folders = new Map<string, number>();
  // Each level's list and the place reached in it; a folder's row waits for its end.
  const stack: { list: FileTreeNode[]; next: number; folderRow: number }[] = [{ list: tree, next: 0, folderRow: -1 }];
  let row = 0;
  while (stack.length > 0) {
    const level = stack[stack.length - 1];
    if (level.next === level.list.length) {
      stack.pop();
      if (level.folderRow >= 0) ends[level.folderRow] = row;
      continue;
    }
    const node = level.list[level.next++];
    nodes[row] = node;
    depths[row] = stack.length - 1;
    ends[row] = row + 1;
    row += 1;
    if (row % ROWS_PER_STEP === 0) yield;
    if (node.type === "folder") {
      folders.set(node.path, row - 1);
      stack.push({ list: node.children, next: 0, folderRow: row - 1 });
    }
  }
  return { tree, nodes, depths, ends, folders };
}

/** The rows shown of a tree whose folders named in `collapsed` are closed. */
export class VisibleTreeRows {
  readonly length: number;
  /** The hidden ranges, outermost only, in order: where each would stand among the rows shown, were it not hidden. */
  private readonly shownAt: number[] = [];
  /** The rows hidden by each range and those before it. */
  private readonly hiddenThrough: number[] = [];

  constructor(
    private readonly order: TreeRowOrder,
    collapsed: ReadonlySet<string>,
  ) {
    const closed: number[] = [];
    for (const path of collapsed) {
      const row = order.folders.get(path);
      if (row !== undefined) closed.push(row);
    }
    closed.sort((a, b) => a - b);
    let hidden = 0;
    let coveredTo = 0;
    for (const row of closed) {
      const start = row + 1;
      const end = order.ends[row];
      // A folder inside one already closed hides nothing more; an empty one hides nothing.
      if (start < coveredTo || end <= start) continue;
      this.shownAt.push(start - hidden);
      hidden += end - start;
      this.hiddenThrough.push(hidden);
      coveredTo = end;
    }
    this.length = order.nodes.length - hidden;
  }

  at(index: number): TreeRow {
    const row = this.rowOf(index);
    return { node: this.order.nodes[row], depth: this.order.depths[row] };
  }

  /** The row of the whole tree that shows at `index`. */
  private rowOf(index: number): number {
    let low = 0;
    let high = this.shownAt.length;
    // Ranges that would have started at or before `index` lie before it.
    while (low < high) {
      const mid = (low + high) >> 1;
      if (this.shownAt[mid] <= index) low = mid + 1;
      else high = mid;
    }
    return low === 0 ? index : index + this.hiddenThrough[low - 1];
  }
}
