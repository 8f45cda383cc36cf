// The asset diff commands of the back-end, as the views call them.
import { command } from "../lib/commands";
import type { UassetCommit } from "../lib/records.generated";

export type { UassetCommit };

export type GraphStatus = "added" | "removed" | "unchanged" | "modified";
export type ChangeKind = "added" | "removed" | "changed" | "payloadChanged";

export interface AssetChange {
  path: string;
  kind: ChangeKind;
  old?: string;
  new?: string;
}

export interface GraphPin {
  name: string;
  direction: "input" | "output";
  category: string;
  isConnected: boolean;
  status?: GraphStatus;
  defaultValue?: string;
  subObject?: string;
  container?: "array" | "set" | "map";
  displayName?: string;
  hidden?: boolean;
  advanced?: boolean;
}

export interface GraphNode {
  name: string;
  /** The node's export path ("Aim.K2Node_FunctionEntry_0") when it differs from its name. */
  path?: string;
  class: string;
  posX: number;
  posY: number;
  title?: string;
  status: GraphStatus | string;
  pins?: GraphPin[];
  width?: number;
  height?: number;
  commentColor?: string;
  enabledState?: string;
  pure?: boolean;
  comment?: string;
  commentBubbleVisible?: boolean;
  advancedPinsExpanded?: boolean;
  /** The node's pins are saved in a layout that could not be read. */
  pinsUnread?: boolean;
  /** The node's export data was not read on this side (a missing .uexp, a cut-short file). */
  notRead?: boolean;
  /** In a graph merged from both sides: the side or sides that did not read the node. */
  notReadOn?: NotReadSide;
}

export type NotReadSide = "old" | "new" | "both";

/** An export whose data a side did not read: it has no change rows, and the views mark it. */
export interface NotReadExport {
  path: string;
  side: NotReadSide;
}

export interface GraphEdge {
  fromNode: string;
  fromPin: string;
  toNode: string;
  toPin: string;
  status: GraphStatus | string;
}

export interface AssetGraph {
  name: string;
  nodes: GraphNode[];
  edges: GraphEdge[];
}

export interface AssetDiff {
  assetClass: string;
  exportsSummary: {
    oldPresent: boolean;
    newPresent: boolean;
    oldExportCount: number;
    newExportCount: number;
    oldParsedClean: number;
    newParsedClean: number;
    oldPropertyCount: number;
    newPropertyCount: number;
    /** Exports whose data lies outside the side's bytes (no .uexp, a truncated file). */
    oldDataMissing?: number;
    newDataMissing?: number;
    /** Graph nodes whose pins could not be read; their pins and wires are not compared. */
    oldPinsUnread?: number;
    newPinsUnread?: number;
    /** The file version a side was saved with when newer than the reader knows (its values may be misread). */
    oldNewerVersion?: number;
    newNewerVersion?: number;
  };
  changes: AssetChange[];
  stats: { added: number; removed: number; changed: number; payloadChanged: number; unchanged: number; ignored: number };
  graphs: AssetGraph[];
  graphsOld?: AssetGraph[];
  graphsNew?: AssetGraph[];
  unparsedNotes: string[];
  notRead?: NotReadExport[];
}


/** git's id of the empty tree: the old side of a commit without a parent. */
export const EMPTY_TREE_HASH = "4b825dc642cb6eb9a060e54bf8d69288fbee4904";

export { isUassetPath } from "../git/packagePaths";

export function fetchUassetDiff(
  repoPath: string,
  filePath: string,
  oldRev?: string,
  newRev?: string,
  includeEditorInternal?: boolean,
): Promise<AssetDiff> {
  return command("uasset_diff", {
    repoPath,
    filePath,
    oldRev: oldRev ?? null,
    newRev: newRev ?? null,
    includeEditorInternal: includeEditorInternal ?? null,
  });
}

export function getUassetFileHistory(repoPath: string, filePath: string): Promise<UassetCommit[]> {
  return command("get_uasset_file_history", { repoPath, filePath, limit: null });
}

/** A rejection as the text the user reads. */
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === "string" ? failure : String(failure);
}

/** The last segment of a path, after "/" or "\". */
export function fileNameOf(path: string): string {
  const parts = path.split(/[/\\]/);
  return parts[parts.length - 1] ?? path;
}
