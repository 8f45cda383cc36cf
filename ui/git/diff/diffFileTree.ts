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
      let node = level.find((n) => n.name === name);
      if (!node) {
        node = { name, path: parts.slice(0, i + 1).join("/"), type: isFile ? "file" : "folder", children: [] };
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
