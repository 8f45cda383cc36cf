import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { HEAVY_TEST_TIMEOUT } from "../lib/testing/limits";
import "../i18n";
import type { AssetGraph, GraphNode, GraphPin } from "./assetApi";
import { GraphCanvas, READABLE_ZOOM } from "./GraphCanvas";
import { type Camera, clampZoom, fitCamera, panCamera, visibleWorld, zoomAt } from "./graphCamera";
import { graphBounds, layoutGraph, layoutNode, pinAnchor } from "./graphLayout";
import { mergeGraphSides, sideGraphs } from "./graphMerge";
import { nodeTitle, operatorGlyph, visiblePins } from "./graphStyle";
import { GraphNodeView } from "./GraphNodeView";

afterEach(cleanup);

const pin = (name: string, direction: "input" | "output", extra: Partial<GraphPin> = {}): GraphPin => ({
  name, direction, category: "object", isConnected: false, ...extra,
});
const node = (name: string, extra: Partial<GraphNode> = {}): GraphNode => ({
  name, class: "K2Node_CallFunction", posX: 0, posY: 0, status: "unchanged", pins: [], ...extra,
});

describe("camera", () => {
  it("clamps zoom requests and fits empty or unmeasured views without zooming in", () => {
    expect([0, -2, NaN, Infinity].map(clampZoom)).toEqual([1, 1, 1, 1]);
    let camera = { x: 0, y: 0, zoom: 1 };
    for (let i = 0; i < 40; i++) camera = zoomAt(camera, 10, 10, 1.15);
    expect(camera.zoom).toBe(2.5);
    for (let i = 0; i < 80; i++) camera = zoomAt(camera, 10, 10, 1 / 1.15);
    expect(camera.zoom).toBe(0.08);
    const small = fitCamera({ x: 0, y: 0, width: 100, height: 50 }, 0, 0);
    expect(small.zoom).toBe(1);
    expect(small.x).toBe(50 - 500);
    expect(fitCamera({ x: 0, y: 0, width: 0, height: 0 }, 800, 600).zoom).toBe(1);
    expect(fitCamera({ x: 0, y: 0, width: 4000, height: 100 }, 1000, 700).zoom).toBeCloseTo(904 / 4000);
  });

  it("keeps the world point under the pointer when zooming, and pans against the drag", () => {
    const camera = { x: 100, y: 50, zoom: 0.5 };
    const zoomed = zoomAt(camera, 200, 100, 2);
    expect(zoomed.x + 200 / zoomed.zoom).toBeCloseTo(camera.x + 200 / camera.zoom);
    expect(panCamera(camera, 10, -20)).toEqual({ x: 80, y: 90, zoom: 0.5 });
  });
});

describe("node layout and titles", () => {
  it("attaches wires to the named slot, its suffixed twin, or the middle of the edge", () => {
    const withBoth = layoutNode(node("A", { pins: [pin("Target", "input", { isConnected: true }), pin("Target#2", "input", { isConnected: true })] }));
    expect(pinAnchor(withBoth, "Target", "input").y).toBe(withBoth.inputs[0]!.y);
    const onlySuffixed = layoutNode(node("B", { pins: [pin("Target#2", "input", { isConnected: true })] }));
    expect(pinAnchor(onlySuffixed, "Target", "input").y).toBe(onlySuffixed.inputs[0]!.y);
    const none = layoutNode(node("C"));
    expect(pinAnchor(none, "Target", "input")).toEqual({ x: none.x, y: none.y + none.height / 2 });
  });

  it("hides untouched hidden pins and collapses untouched advanced pins", () => {
    const pins = [pin("Hidden", "input", { hidden: true }), pin("Changed", "input", { hidden: true, status: "modified" }),
      pin("Adv", "input", { advanced: true }), pin("Plain", "input")];
    expect(visiblePins(node("A", { pins })).pins.map((p) => p.name)).toEqual(["Changed", "Plain"]);
    const collapsed = layoutNode(node("A", { pins }));
    const expanded = layoutNode(node("A", { pins, advancedPinsExpanded: true }));
    expect(collapsed.collapsedAdvanced).toBe(true);
    expect(collapsed.height - expanded.height).toBe(12 - 18);
  });

  it.each([
    [{ class: "K2Node_CallFunction", title: "K2_SetActorLocation" }, "Set Actor Location"],
    [{ class: "K2Node_SwitchEnum" }, "Switch Enum"],
    [{ class: "K2Node_IfThenElse" }, "Branch"],
    [{ class: "MaterialExpressionTextureSample" }, "Texture Sample"],
    [{ class: "K2Node_CallFunction", title: "Print String" }, "Print String"],
  ])("titles %j as %s", (n, title) => expect(nodeTitle(n)).toBe(title));

  it("gives operators their glyphs", () => {
    expect(operatorGlyph("MaterialExpressionMultiply", undefined)).toBe("×");
    expect(operatorGlyph("K2Node_CommutativeAssociativeBinaryOperator", "Add_IntInt")).toBe("+");
    expect(operatorGlyph("K2Node_CommutativeAssociativeBinaryOperator", "BooleanANDx")).toBe("BooleanAN…");
    expect(operatorGlyph("K2Node_PromotableOperator", "")).toBe("ƒ");
  });
});

describe("merging sides", () => {
  it("keeps new-side nodes, adds removed nodes, wires and pins from the old side", () => {
    const oldGraphs: AssetGraph[] = [{ name: "EventGraph", nodes: [node("A", { pins: [pin("Gone", "input", { status: "removed" })] }), node("B", { status: "removed" })],
      edges: [{ fromNode: "A", fromPin: "then", toNode: "B", toPin: "execute", status: "removed" }] }];
    const newGraphs: AssetGraph[] = [{ name: "EventGraph", nodes: [node("A", { status: "modified", pins: [pin("Kept", "input")] })], edges: [] }];
    const [merged] = mergeGraphSides(oldGraphs, newGraphs);
    expect(merged!.nodes.map((n) => `${n.name}:${n.status}`)).toEqual(["A:modified", "B:removed"]);
    expect(merged!.nodes[0]!.pins!.map((p) => p.name)).toEqual(["Kept", "Gone"]);
    expect(merged!.edges).toHaveLength(1);
    const only = sideGraphs([{ name: "G", nodes: [node("X", { status: "added" })], edges: [] }], "old");
    expect(only).toEqual([]);
  });

  it("draws a node one side did not read where the other side has it, marked with that side", () => {
    const read = node("Cut", { posX: 320, posY: 80, title: "Aim", pins: [pin("then", "output")] });
    const oldGraphs: AssetGraph[] = [{ name: "EventGraph", nodes: [read, node("Gone", { notRead: true })], edges: [] }];
    const newGraphs: AssetGraph[] = [{ name: "EventGraph", nodes: [node("Cut", { notRead: true }), node("New", { notRead: true })], edges: [] }];
    const [merged] = mergeGraphSides(oldGraphs, newGraphs);
    const byName = new Map(merged!.nodes.map((n) => [n.name, n]));
    expect(byName.get("Cut")).toMatchObject({ posX: 320, posY: 80, title: "Aim", status: "unchanged", notReadOn: "new" });
    expect(byName.get("Cut")!.pins!.map((p) => p.name)).toEqual(["then"]);
    expect(byName.get("New")!.notReadOn).toBe("new");
    expect(byName.get("Gone")!.notReadOn).toBe("old");
    render(<svg><GraphNodeView layout={layoutNode(byName.get("Cut")!)} selected={false} badge={0} onSelect={() => {}} onCenter={() => {}} /></svg>);
    expect(screen.getByText("not read on the new side").closest("[data-not-read]")!.getAttribute("data-not-read")).toBe("new");
  });
});

describe("GraphCanvas", { timeout: HEAVY_TEST_TIMEOUT }, () => {
  const grid = (count: number, changed = 0): AssetGraph => ({
    name: "EventGraph",
    nodes: Array.from({ length: count }, (_, i) => node(`N${i}`, { posX: (i % 100) * 300, posY: Math.floor(i / 100) * 200, status: i === changed ? "removed" : "unchanged" })),
    edges: Array.from({ length: count - 1 }, (_, i) => ({ fromNode: `N${i}`, fromPin: "then", toNode: `N${i + 1}`, toPin: "execute", status: "unchanged" })),
  });

  it("fits a graph it opens without a camera to the canvas's own size, not the default one", async () => {
    const graph = grid(12, -1);
    const measuredRect = { x: 0, y: 0, top: 0, left: 0, right: 885, bottom: 220, width: 885, height: 220, toJSON: () => ({}) };
    const original = HTMLElement.prototype.getBoundingClientRect;
    HTMLElement.prototype.getBoundingClientRect = () => measuredRect as DOMRect;
    try {
      const cameras: Camera[] = [];
      render(<GraphCanvas graph={graph} camera={undefined} onCameraChange={(c) => cameras.push(c)} />);
      await act(async () => {});
      expect(cameras).toHaveLength(1);
      expect(cameras[0]).toEqual(fitCamera(graphBounds(layoutGraph(graph).values()), 885, 220));
    } finally {
      HTMLElement.prototype.getBoundingClientRect = original;
    }
  });

  it("opens a graph on its changes at a readable zoom, and shows the whole graph on one click or F", async () => {
    const graph = grid(400, 250);
    const measuredRect = { x: 0, y: 0, top: 0, left: 0, right: 900, bottom: 500, width: 900, height: 500, toJSON: () => ({}) };
    const original = HTMLElement.prototype.getBoundingClientRect;
    HTMLElement.prototype.getBoundingClientRect = () => measuredRect as DOMRect;
    try {
      let camera: Camera | undefined;
      const { rerender } = render(<GraphCanvas graph={graph} camera={camera} onCameraChange={(c) => (camera = c)} testId="g" />);
      await act(async () => {});
      const whole = fitCamera(graphBounds(layoutGraph(graph).values()), 900, 500);
      expect(whole.zoom).toBeLessThan(READABLE_ZOOM);
      expect(camera!.zoom).toBeGreaterThanOrEqual(READABLE_ZOOM);
      const changed = layoutGraph(graph).get("N250")!;
      const view = visibleWorld(camera!, 900, 500);
      expect(changed.x).toBeGreaterThanOrEqual(view.x);
      expect(changed.x + changed.width).toBeLessThanOrEqual(view.x + view.width);
      rerender(<GraphCanvas graph={graph} camera={camera} onCameraChange={(c) => (camera = c)} testId="g" />);
      fireEvent.click(screen.getByTestId("graph-whole"));
      expect(camera).toEqual(whole);
      camera = { x: 0, y: 0, zoom: 1 };
      rerender(<GraphCanvas graph={graph} camera={camera} onCameraChange={(c) => (camera = c)} testId="g" />);
      fireEvent.keyDown(screen.getByTestId("g"), { key: "f" });
      expect(camera).toEqual(whole);
    } finally {
      HTMLElement.prototype.getBoundingClientRect = original;
    }
  });

  it("draws only the nodes near the view, and more after a pan reaches them", () => {
    let camera = { x: 0, y: 0, zoom: 1 };
    const onCamera = (c: typeof camera) => (camera = c);
    const graph = grid(10000);
    const { container, rerender } = render(<GraphCanvas graph={graph} camera={camera} onCameraChange={onCamera} />);
    const drawn = () => [...container.querySelectorAll("[data-node]")].map((e) => e.getAttribute("data-node"));
    expect(drawn().length).toBeGreaterThan(10);
    expect(drawn().length).toBeLessThan(400);
    expect(drawn()).toContain("N0");
    expect(drawn()).not.toContain("N9999");
    rerender(<GraphCanvas graph={graph} camera={{ x: 99 * 300 - 500, y: 99 * 200 - 300, zoom: 1 }} onCameraChange={onCamera} />);
    expect(drawn()).toContain("N9999");
    expect(drawn()).not.toContain("N0");
  });

  it("pans on drag, zooms on the wheel, and a drag selects nothing", () => {
    const cameras: Array<{ x: number; y: number; zoom: number }> = [];
    const selected: string[] = [];
    const graph = grid(3);
    const { container } = render(<GraphCanvas graph={graph} camera={{ x: 0, y: 0, zoom: 1 }} onCameraChange={(c) => cameras.push(c)} onSelectNode={(n) => selected.push(n)} testId="canvas" />);
    const canvas = container.querySelector("[data-testid=canvas]")!;
    fireEvent.pointerDown(canvas, { button: 0, clientX: 100, clientY: 100 });
    fireEvent.pointerMove(canvas, { clientX: 130, clientY: 90 });
    expect(cameras.at(-1)).toEqual({ x: -30, y: 10, zoom: 1 });
    fireEvent.click(container.querySelector("[data-node=N1]")!);
    fireEvent.pointerUp(canvas);
    expect(selected).toEqual([]);
    fireEvent.wheel(canvas, { deltaY: -100 });
    fireEvent.wheel(canvas, { deltaY: -100 });
    expect(cameras.at(-1)!.zoom).toBeCloseTo(1.15 * 1.15);
  });

  it("draws removed nodes faded and dashed, badges capped at 99+, and says when a side has no nodes", () => {
    const { container, rerender, getByText } = render(
      <GraphCanvas graph={grid(2)} camera={{ x: -100, y: -100, zoom: 1 }} onCameraChange={() => {}} badges={new Map([["N1", 150]])} />,
    );
    const removed = container.querySelector("[data-node=N0]")!;
    expect(removed.getAttribute("opacity")).toBe("0.55");
    expect(removed.querySelector("[stroke-dasharray='6 3']")).not.toBeNull();
    expect(container.querySelector("[data-badge]")!.getAttribute("data-badge")).toBe("99+");
    rerender(<GraphCanvas graph={{ name: "G", nodes: [], edges: [] }} camera={undefined} onCameraChange={() => {}} />);
    expect(getByText("Not present on this side")).toBeTruthy();
  });
});
