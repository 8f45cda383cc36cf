// Change rows grouped by the export they belong to.
import type { AssetChange, GraphNode } from "./assetApi";

/** What a node's change rows begin with: its export path, which tells apart same-named nodes of different graphs. */
export function nodeKey(node: Pick<GraphNode, "name" | "path">): string {
  return node.path ?? node.name;
}

export interface ChangeGroup {
  name: string;
  rows: AssetChange[];
}

export interface NodeChangeRow extends AssetChange {
  group: string;
}

export function groupChangesByExport(rows: readonly AssetChange[]): ChangeGroup[] {
  const groups = new Map<string, ChangeGroup>();
  for (const row of rows) {
    const slash = row.path.indexOf("/");
    const name = slash < 0 ? row.path : row.path.slice(0, slash);
    let group = groups.get(name);
    if (!group) {
      group = { name, rows: [] };
      groups.set(name, group);
    }
    group.rows.push(row);
  }
  return [...groups.values()];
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
