// The working-tree panel's folder trees: paths split at "/", folders first,
// a chain of single-child folders merged into one row ("a/b/c").
import { runAtOnce, type Steps } from "../../lib/stepsInSlices";
import { sortedInSteps } from "../../lib/sortInSteps";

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
  /** The note names paths: it has lines of its own below the name, whatever the pane's width. */
  noteBelow?: boolean;
}

export type FileTreeNode = FileTreeFolder | FileTreeFile;

interface Draft {
  folders: Map<string, Draft>;
  files: FileTreeFile[];
}

type TreeEntry = { path: string; status: string; note?: string; wholeSides?: boolean; noteBelow?: boolean };

// One collator for every comparison: the same order as localeCompare, without its per-call set-up.
const collator = new Intl.Collator();
const compare = (a: { name: string }, b: { name: string }) => collator.compare(a.name, b.name);

/** Entries placed into the tree between two points where its building may pause. */
export const ENTRIES_PER_STEP = 1000;

export function buildFileTree(entries: TreeEntry[]): FileTreeNode[] {
  return runAtOnce(fileTreeSteps(entries));
}

/**
 * The tree built in steps: it may pause after every ENTRIES_PER_STEP entries
 * placed, names put in order and files of folders laid out, so a list of any
 * size is built in slices (see stepsInSlices).
 */
export function* fileTreeSteps(entries: TreeEntry[]): Steps<FileTreeNode[]> {
  const root: Draft = { folders: new Map(), files: [] };
  for (let i = 0; i < entries.length; i++) {
    if (i > 0 && i % ENTRIES_PER_STEP === 0) yield;
    const entry = entries[i];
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
    const file: FileTreeFile = { type: "file", name, path: entry.path, status: entry.status };
    if (entry.note) file.note = entry.note;
    if (entry.wholeSides) file.wholeSides = true;
    if (entry.noteBelow) file.noteBelow = true;
    folder.files.push(file);
  }
  const laidOut = { files: 0 };
  return yield* emit(root, "", laidOut);
}

function* emit(draft: Draft, prefix: string, laidOut: { files: number }): Steps<FileTreeNode[]> {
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
    const children = yield* emit(node, `${path}/`, laidOut);
    folders.push({ type: "folder", name, path, children, fileCount: countFiles(children) });
  }
  // A folder of more files than a step is put in order over several.
  const files = yield* sortedInSteps(draft.files, compare, ENTRIES_PER_STEP);
  laidOut.files += files.length;
  if (laidOut.files >= ENTRIES_PER_STEP) {
    laidOut.files = 0;
    yield;
  }
  return [...(yield* sortedInSteps(folders, compare, ENTRIES_PER_STEP)), ...files];
}

function countFiles(nodes: FileTreeNode[]): number {
  return nodes.reduce((n, node) => n + (node.type === "file" ? 1 : node.fileCount), 0);
}
