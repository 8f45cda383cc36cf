// Where each node, pin slot and wire end of a graph sits, in world units.
import type { AssetGraph, GraphNode, GraphPin } from "./assetApi";
import type { Bounds } from "./graphCamera";
import { isChanged, nodeStyleFor, nodeTitle, operatorGlyph, pinDefaultLabel, pinLabel, stripPinSuffix, visiblePins, type NodeStyle } from "./graphStyle";

export const LAYOUT = {
  titleBar: 24, pinRow: 18, pinPadding: 6, emptyBody: 12, minWidth: 140, compactMinWidth: 90, maxWidth: 460,
  pillHeight: 28, compactMinHeight: 36, titledMinHeight: 36, pinInset: 9, labelGap: 8, dot: 14,
  commentBand: 30, commentMinWidth: 180, commentHeight: 80, collapsedStrip: 12, titleChar: 6.6, pinChar: 5.3,
};

export interface PinSlot {
  pin: GraphPin;
  x: number;
  y: number;
}

export interface NodeLayout {
  node: GraphNode;
  style: NodeStyle;
  x: number;
  y: number;
  width: number;
  height: number;
  titleBar: number;
  inputs: PinSlot[];
  outputs: PinSlot[];
  collapsedAdvanced: boolean;
  glyph?: string;
}

const finite = (v: number) => (Number.isFinite(v) ? v : 0);

export function layoutNode(node: GraphNode): NodeLayout {
  const style = nodeStyleFor(node.class, node.pure);
  const x = finite(node.posX);
  const y = finite(node.posY);
  const base = { node, style, x, y, inputs: [], outputs: [], collapsedAdvanced: false };
  if (style.shape === "dot") {
    const pins = (node.pins ?? []).map((pin) => ({ pin, x: x + LAYOUT.dot / 2, y: y + LAYOUT.dot / 2 }));
    return {
      ...base, width: LAYOUT.dot, height: LAYOUT.dot, titleBar: 0,
      inputs: pins.filter((s) => s.pin.direction === "input"), outputs: pins.filter((s) => s.pin.direction === "output"),
    };
  }
  if (style.shape === "comment") {
    const title = nodeTitle(node);
    const width = node.width && node.width > 0 ? node.width : Math.ceil(Math.max(LAYOUT.commentMinWidth, 32 + LAYOUT.titleChar * title.length));
    const height = node.height && node.height > 0 ? node.height : LAYOUT.commentHeight;
    return { ...base, width, height, titleBar: LAYOUT.commentBand };
  }
  const { pins, collapsedAdvanced } = visiblePins(node);
  const inputs = pins.filter((p) => p.direction === "input");
  const outputs = pins.filter((p) => p.direction !== "input");
  const titleBar = style.shape === "titled" ? LAYOUT.titleBar : 0;
  const rows = Math.max(inputs.length, outputs.length);
  const body = (rows > 0 ? LAYOUT.pinPadding * 2 + rows * LAYOUT.pinRow : LAYOUT.emptyBody) + (collapsedAdvanced ? LAYOUT.collapsedStrip : 0);
  const minHeight = style.shape === "pill" ? LAYOUT.pillHeight : style.shape === "compact" ? LAYOUT.compactMinHeight : LAYOUT.titledMinHeight;
  const height = Math.max(minHeight, titleBar + body);
  const inputChars = Math.max(0, ...inputs.map((p) => {
    const def = pinDefaultLabel(p);
    return pinLabel(p).length + (def ? def.length + 2 : 0);
  }));
  const outputChars = Math.max(0, ...outputs.map((p) => pinLabel(p).length));
  const pinPart = 2 * LAYOUT.pinInset + 2 * LAYOUT.labelGap + 24 + LAYOUT.pinChar * inputChars + LAYOUT.pinChar * outputChars;
  const glyph = style.shape === "compact" ? operatorGlyph(node.class, node.title) : undefined;
  const titlePart = glyph !== undefined ? 24 + 12 * glyph.length : 16 + LAYOUT.titleChar * nodeTitle(node).length + 16;
  const minWidth = style.shape === "compact" ? LAYOUT.compactMinWidth : LAYOUT.minWidth;
  const width = Math.min(LAYOUT.maxWidth, Math.max(minWidth, Math.ceil(Math.max(pinPart, titlePart))));
  const firstRow = y + titleBar + LAYOUT.pinPadding + LAYOUT.pinRow / 2;
  return {
    ...base, width, height, titleBar, collapsedAdvanced, ...(glyph !== undefined ? { glyph } : {}),
    inputs: inputs.map((pin, i) => ({ pin, x: x + LAYOUT.pinInset, y: firstRow + i * LAYOUT.pinRow })),
    outputs: outputs.map((pin, i) => ({ pin, x: x + width - LAYOUT.pinInset, y: firstRow + i * LAYOUT.pinRow })),
  };
}

export function layoutGraph(graph: AssetGraph): Map<string, NodeLayout> {
  const layouts = new Map<string, NodeLayout>();
  for (const node of graph.nodes) layouts.set(node.name, layoutNode(node));
  return layouts;
}

export function graphBounds(layouts: Iterable<NodeLayout>): Bounds {
  let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
  for (const l of layouts) {
    minX = Math.min(minX, l.x);
    minY = Math.min(minY, l.y);
    maxX = Math.max(maxX, l.x + l.width);
    maxY = Math.max(maxY, l.y + l.height);
  }
  if (minX === Infinity) return { x: 0, y: 0, width: 140, height: 48 };
  return { x: minX, y: minY, width: maxX - minX, height: maxY - minY };
}

/** The bounds of every graph given that has nodes: what one camera shared by them must show. */
export function sharedGraphBounds(graphs: ReadonlyArray<AssetGraph | undefined>): Bounds | undefined {
  const layouts = graphs.flatMap((g) => (g && g.nodes.length > 0 ? [...layoutGraph(g).values()] : []));
  return layouts.length > 0 ? graphBounds(layouts) : undefined;
}

/** The nodes that are not unchanged in every graph given: where one camera shared by them opens. */
export function sharedChangedLayouts(graphs: ReadonlyArray<AssetGraph | undefined>): NodeLayout[] {
  return graphs.flatMap((g) => (g ? [...layoutGraph(g).values()].filter((l) => isChanged(l.node.status)) : []));
}

export function pinAnchor(layout: NodeLayout, pinName: string, side: "input" | "output"): { x: number; y: number; category?: string } {
  const slots = side === "output" ? layout.outputs : layout.inputs;
  const wanted = stripPinSuffix(pinName);
  const slot = slots.find((s) => s.pin.name === pinName) ?? slots.find((s) => stripPinSuffix(s.pin.name) === wanted);
  if (slot) return { x: slot.x, y: slot.y, category: slot.pin.category };
  return { x: side === "output" ? layout.x + layout.width : layout.x, y: layout.y + layout.height / 2 };
}
