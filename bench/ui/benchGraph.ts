// The graph the pan benchmarks draw: `count` nodes on a grid, each wired to the next, one in 11 modified.
import type { AssetGraph } from "../../ui/uasset/assetApi";

export function graphOf(count: number, nodeName: (i: number) => string = (i) => `Node_${i}`): AssetGraph {
  const columns = Math.ceil(Math.sqrt(count));
  return {
    name: "EventGraph",
    nodes: Array.from({ length: count }, (_, i) => ({
      name: nodeName(i),
      class: i % 7 === 0 ? "K2Node_IfThenElse" : "K2Node_CallFunction",
      title: `Do Thing ${i}`,
      posX: (i % columns) * 320,
      posY: Math.floor(i / columns) * 220,
      status: i % 11 === 0 ? "modified" : "unchanged",
      pins: [
        { name: "execute", direction: "input" as const, category: "exec", isConnected: true },
        { name: "Target", direction: "input" as const, category: "object", isConnected: false, defaultValue: "self" },
        { name: "then", direction: "output" as const, category: "exec", isConnected: true },
      ],
    })),
    edges: Array.from({ length: count - 1 }, (_, i) => ({
      fromNode: nodeName(i), fromPin: "then", toNode: nodeName(i + 1), toPin: "execute", status: "unchanged",
    })),
  };
}
