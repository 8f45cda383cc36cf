// The folder tree of a commit's changed files.

export interface DiffFileTreeNode<F> {
  name: string;
  path: string;
  type: "file" | "folder";
  children: DiffFileTreeNode<F>[];
  file?: F;
}

export function buildDiffFileTree<F extends { path: string }>(files: readonly F[]): DiffFileTreeNode<F>[] {
  const root: DiffFileTreeNode<F>[] = [];
  for (const file of files) {
    const parts = file.path.split("/");
    let level = root;
    parts.forEach((name, i) => {
      const isFile = i === parts.length - 1;
      // A file and a folder of the same name (a file replaced by a folder) are two nodes.
      const type = isFile ? "file" : "folder";
      let node = level.find((n) => n.name === name && n.type === type);
      if (!node) {
        node = { name, path: parts.slice(0, i + 1).join("/"), type, children: [] };
        if (isFile) node.file = file;
        level.push(node);
      }
      level = node.children;
    });
  }
  const sort = (nodes: DiffFileTreeNode<F>[]) => {
    nodes.sort((a, b) => (a.type === b.type ? a.name.localeCompare(b.name) : a.type === "folder" ? -1 : 1));
    for (const n of nodes) sort(n.children);
  };
  sort(root);
  return root;
}

export function countFiles<F>(node: DiffFileTreeNode<F>): number {
  return node.type === "file" ? 1 : node.children.reduce((sum, c) => sum + countFiles(c), 0);
}

export interface VisibleTreeRow<F> {
  node: DiffFileTreeNode<F>;
  level: number;
  /** Files below a folder at any depth; 1 for a file. */
  fileCount: number;
}

/** The rows a tree shows, top to bottom: every node whose folders above it are all open. */
export function visibleTreeRows<F>(tree: readonly DiffFileTreeNode<F>[], collapsed: ReadonlySet<string>): VisibleTreeRow<F>[] {
  const rows: VisibleTreeRow<F>[] = [];
  const counts = new Map<DiffFileTreeNode<F>, number>();
  const count = (node: DiffFileTreeNode<F>): number => {
    let n = counts.get(node);
    if (n === undefined) {
      n = node.type === "file" ? 1 : node.children.reduce((sum, c) => sum + count(c), 0);
      counts.set(node, n);
    }
    return n;
  };
  const walk = (nodes: readonly DiffFileTreeNode<F>[], level: number) => {
    for (const node of nodes) {
      rows.push({ node, level, fileCount: count(node) });
      if (node.type === "folder" && !collapsed.has(node.path)) walk(node.children, level + 1);
    }
  };
  walk(tree, 0);
  return rows;
}
