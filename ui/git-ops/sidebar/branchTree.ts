// The sidebar's one-level folder tree of branch names: "feature/ui/menu" is
// the branch "ui/menu" in the folder "feature".

export interface BranchInput {
  name: string;
  isCurrent: boolean;
  originalName?: string;
}

export interface BranchTreeNode {
  type: "branch" | "folder";
  name: string;
  fullPath: string;
  originalName?: string;
  level: number;
  isCurrent?: boolean;
  isRemote: boolean;
  children?: BranchTreeNode[];
}

// One collator for every comparison: the order of localeCompare, without its per-call set-up.
const collator = new Intl.Collator();
const byName = (a: BranchTreeNode, b: BranchTreeNode) => collator.compare(a.name, b.name);

export function buildBranchTree(branches: BranchInput[], isRemote = false): BranchTreeNode[] {
  const top = new Map<string, BranchTreeNode>();
  for (const branch of branches) {
    const slash = branch.name.indexOf("/");
    const leaf = (name: string, level: number): BranchTreeNode => ({
      type: "branch",
      name,
      fullPath: branch.name,
      originalName: branch.originalName ?? branch.name,
      level,
      isCurrent: branch.isCurrent,
      isRemote,
    });
    if (slash < 0) {
      top.set(branch.name, leaf(branch.name, 0));
      continue;
    }
    const folderName = branch.name.slice(0, slash);
    let folder = top.get(folderName);
    if (!folder || folder.type !== "folder") {
      folder = { type: "folder", name: folderName, fullPath: folderName, level: 0, isRemote, children: [] };
      top.set(folderName, folder);
    }
    folder.children!.push(leaf(branch.name.slice(slash + 1), 1));
  }
  const nodes = [...top.values()];
  for (const node of nodes) node.children?.sort(byName);
  return nodes.sort((a, b) => (a.type === b.type ? byName(a, b) : a.type === "folder" ? -1 : 1));
}

/** The visible rows: each folder followed by its children unless it is collapsed. */
export function flattenBranchTree(nodes: BranchTreeNode[], collapsed: Set<string>): BranchTreeNode[] {
  const rows: BranchTreeNode[] = [];
  for (const node of nodes) {
    rows.push(node);
    if (node.type === "folder" && !collapsed.has(node.fullPath)) rows.push(...(node.children ?? []));
  }
  return rows;
}
