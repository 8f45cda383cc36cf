// The old and new graph lists of a reply folded into one list per graph name.
import type { AssetGraph, GraphEdge, GraphNode } from "./assetApi";

export function edgeKey(edge: GraphEdge): string {
  return [edge.fromNode, edge.fromPin, edge.toNode, edge.toPin].join("\0");
}

export function mergeNodePins(node: GraphNode, other: GraphNode | undefined): GraphNode {
  if (!other?.pins?.length) return node;
  const own = new Set((node.pins ?? []).map((p) => p.name));
  const extra = other.pins.filter((p) => !own.has(p.name));
  return extra.length ? { ...node, pins: [...(node.pins ?? []), ...extra] } : node;
}

/** One node of both sides: a side that did not read it is marked, and the other side's reading is drawn. */
export function mergeNodeSides(node: GraphNode, other: GraphNode | undefined): GraphNode {
  if (node.notRead) {
    if (!other) return { ...node, notReadOn: "new" };
    if (other.notRead) return { ...node, notReadOn: "both" };
    return { ...other, status: node.status, notReadOn: "new" };
  }
  const merged = mergeNodePins(node, other);
  return other?.notRead ? { ...merged, notReadOn: "old" } : merged;
}

export function mergeGraphSides(oldGraphs: readonly AssetGraph[], newGraphs: readonly AssetGraph[]): AssetGraph[] {
  const oldByName = new Map(oldGraphs.map((g) => [g.name, g]));
  const merged: AssetGraph[] = [];
  const byName = new Map<string, AssetGraph>();
  for (const graph of newGraphs) {
    const oldNodes = new Map((oldByName.get(graph.name)?.nodes ?? []).map((n) => [n.name, n]));
    const entry = { name: graph.name, nodes: graph.nodes.map((n) => mergeNodeSides(n, oldNodes.get(n.name))), edges: [...graph.edges] };
    merged.push(entry);
    byName.set(graph.name, entry);
  }
  for (const graph of oldGraphs) {
    let entry = byName.get(graph.name);
    if (!entry) {
      entry = { name: graph.name, nodes: [], edges: [] };
      merged.push(entry);
      byName.set(graph.name, entry);
    }
    const nodeNames = new Set(entry.nodes.map((n) => n.name));
    const edgeKeys = new Set(entry.edges.map(edgeKey));
    for (const node of graph.nodes) if (!nodeNames.has(node.name)) entry.nodes.push(node.notRead ? { ...node, notReadOn: "old" } : node);
    for (const edge of graph.edges) if (!edgeKeys.has(edgeKey(edge))) entry.edges.push(edge);
  }
  return merged;
}

export function sideGraphs(graphs: readonly AssetGraph[], side: "old" | "new"): AssetGraph[] {
  const dropped = side === "old" ? "added" : "removed";
  return graphs
    .map((g) => ({
      name: g.name,
      nodes: g.nodes.filter((n) => n.status !== dropped).map((n) => ({ ...n, pins: [] })),
      edges: g.edges.filter((e) => e.status !== dropped),
    }))
    .filter((g) => g.nodes.length > 0);
}

/** The old and new graphs of one reply, from the per-side lists or, when missing, from the merged list. */
export function pairGraphs(reply: { graphs: AssetGraph[]; graphsOld?: AssetGraph[]; graphsNew?: AssetGraph[] }) {
  const oldGraphs = reply.graphsOld ?? sideGraphs(reply.graphs, "old");
  const newGraphs = reply.graphsNew ?? sideGraphs(reply.graphs, "new");
  return { oldGraphs, newGraphs, merged: mergeGraphSides(oldGraphs, newGraphs) };
}

export function changedItemCount(graph: AssetGraph): number {
  return graph.nodes.filter((n) => n.status !== "unchanged").length + graph.edges.filter((e) => e.status !== "unchanged").length;
}

/** The index of the graph with the most changes, the first on ties. */
export function mostChangedGraph(graphs: readonly AssetGraph[]): number {
  let best = 0;
  graphs.forEach((g, i) => {
    if (changedItemCount(g) > changedItemCount(graphs[best]!)) best = i;
  });
  return best;
}
