// Change rows grouped by the export they belong to.
import type { AssetChange, GraphNode, NotReadExport, NotReadSide } from "./assetApi";

/** What a node's change rows begin with: its export path, which tells apart same-named nodes of different graphs. */
export function nodeKey(node: Pick<GraphNode, "name" | "path">): string {
  return node.path ?? node.name;
}

export interface ChangeGroup {
  name: string;
  rows: AssetChange[];
  /** The export's data was not read on this side or sides, so it has no rows. */
  notRead?: NotReadSide;
}

/** The text keys that say which side did not read an export or node. */
export const NOT_READ_TEXT: Record<NotReadSide, string> = {
  old: "uassetDiff.notReadOld",
  new: "uassetDiff.notReadNew",
  both: "uassetDiff.notReadBoth",
};

export interface NodeChangeRow extends AssetChange {
  group: string;
}

export function groupChangesByExport(rows: readonly AssetChange[], notRead: readonly NotReadExport[] = []): ChangeGroup[] {
  const groups = new Map<string, ChangeGroup>();
  let last: ChangeGroup | undefined;
  for (const row of rows) {
    const slash = row.path.indexOf("/");
    const name = slash < 0 ? row.path : row.path.slice(0, slash);
    // Rows come in path order: most stand in the group of the row before.
    let group = last && last.name === name ? last : groups.get(name);
    if (!group) {
      group = { name, rows: [] };
      groups.set(name, group);
    }
    group.rows.push(row);
    last = group;
  }
  if (notRead.length === 0) return [...groups.values()];
  // The exports a side did not read stand among the others, in path order, marked.
  const unread: ChangeGroup[] = [];
  for (const entry of notRead) {
    const group = groups.get(entry.path);
    if (group) group.notRead = entry.side;
    else unread.push({ name: entry.path, rows: [], notRead: entry.side });
  }
  const merged: ChangeGroup[] = [];
  let u = 0;
  for (const group of groups.values()) {
    while (u < unread.length && unread[u]!.name < group.name) merged.push(unread[u++]!);
    merged.push(group);
  }
  while (u < unread.length) merged.push(unread[u++]!);
  return merged;
}

/** "Name(Class)" into its base and class; any other form is all base. */
export function splitExportKey(name: string): { base: string; cls?: string } {
  if (!name.endsWith(")")) return { base: name };
  const open = name.indexOf("(");
  if (open < 0) return { base: name };
  return { base: name.slice(0, open), cls: name.slice(open + 1, -1) };
}

export function changeCountsByNode(groups: readonly ChangeGroup[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const group of groups) {
    const { base } = splitExportKey(group.name);
    counts.set(base, (counts.get(base) ?? 0) + group.rows.length);
  }
  return counts;
}

export function groupMatchesNode(group: ChangeGroup, node: string): boolean {
  return group.name === node || splitExportKey(group.name).base === node;
}

export function nodeChanges(groups: readonly ChangeGroup[], node: string): NodeChangeRow[] {
  return groups.filter((g) => groupMatchesNode(g, node)).flatMap((g) => g.rows.map((r) => ({ ...r, group: g.name })));
}

/** The row's path after its group name and "/", or the whole path when nothing follows. */
export function pathAfterGroup(path: string, group: string): string {
  return path.length > group.length ? path.slice(group.length + 1) : path;
}

export function valueTooltip(row: AssetChange): string {
  if (row.old !== undefined && row.new !== undefined) return `${row.old} → ${row.new}`;
  return row.old ?? row.new ?? "";
}
