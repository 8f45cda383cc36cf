// The working-tree panel's folder trees: paths split at "/", folders first,
// a chain of single-child folders merged into one row ("a/b/c").

export interface FileTreeFolder {
  type: "folder";
  name: string;
  path: string;
  children: FileTreeNode[];
  fileCount: number;
}

export interface FileTreeFile {
  type: "file";
  name: string;
  path: string;
  status: string;
  /** A short text shown after the name (a conflict's kind). */
  note?: string;
  /** A conflict git could not merge by lines, settled by keeping one side whole. */
  wholeSides?: boolean;
}

export type FileTreeNode = FileTreeFolder | FileTreeFile;

interface Draft {
  folders: Map<string, Draft>;
  files: FileTreeFile[];
}

// One collator for every comparison: the same order as localeCompare, without its per-call set-up.
const collator = new Intl.Collator();
const compare = (a: { name: string }, b: { name: string }) => collator.compare(a.name, b.name);

export function buildFileTree(entries: { path: string; status: string; note?: string; wholeSides?: boolean }[]): FileTreeNode[] {
  const root: Draft = { folders: new Map(), files: [] };
  for (const entry of entries) {
    const segments = entry.path.split("/").filter((s) => s !== "");
    const name = segments.pop() ?? entry.path;
    let folder = root;
    for (const segment of segments) {
      let next = folder.folders.get(segment);
      if (!next) {
        next = { folders: new Map(), files: [] };
        folder.folders.set(segment, next);
      }
      folder = next;
    }
    folder.files.push({
      type: "file",
      name,
      path: entry.path,
      status: entry.status,
      ...(entry.note ? { note: entry.note } : {}),
      ...(entry.wholeSides ? { wholeSides: true } : {}),
    });
  }
  return emit(root, "");
}

function emit(draft: Draft, prefix: string): FileTreeNode[] {
  const folders: FileTreeFolder[] = [];
  for (const [segment, sub] of draft.folders) {
    let name = segment;
    let path = prefix + segment;
    let node = sub;
    while (node.files.length === 0 && node.folders.size === 1) {
      const [childName, child] = [...node.folders][0];
      name = `${name}/${childName}`;
      path = `${path}/${childName}`;
      node = child;
    }
    const children = emit(node, `${path}/`);
    folders.push({ type: "folder", name, path, children, fileCount: countFiles(children) });
  }
  return [...folders.sort(compare), ...[...draft.files].sort(compare)];
}

function countFiles(nodes: FileTreeNode[]): number {
  return nodes.reduce((n, node) => n + (node.type === "file" ? 1 : node.fileCount), 0);
}
