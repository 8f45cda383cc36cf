// A pannable, zoomable drawing of one graph. Only the nodes and wires near the
// viewport are drawn; a pan inside the prepared area only moves the group.
import { forwardRef, memo, useCallback, useEffect, useImperativeHandle, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import type { AssetGraph, GraphEdge } from "./assetApi";
import { type Bounds, type Camera, cameraTransform, centerCameraOn, fitCamera, panCamera, visibleWorld, zoomAt } from "./graphCamera";
import { graphBounds, layoutGraph, type NodeLayout, pinAnchor } from "./graphLayout";
import { GRAPH_COLORS, isChanged, pinColor, statusColor } from "./graphStyle";
import { GraphNodeView } from "./GraphNodeView";
import { nodeKey } from "./changeGroups";

export interface GraphCanvasHandle {
  fit: () => void;
  zoomBy: (factor: number) => void;
  centerOn: (node: string) => boolean;
}

export interface GraphCanvasProps {
  graph?: AssetGraph;
  camera?: Camera;
  onCameraChange: (camera: Camera) => void;
  selectedNode?: string;
  onSelectNode?: (node: string) => void;
  flashNode?: string;
  flashCounter?: number;
  badges?: Map<string, number>;
  sideLabel?: string;
  testId?: string;
  /** What "fit" shows when cameras are shared: every shown graph, not only this one. */
  fitBounds?: Bounds;
  /** Where a shared camera opens: the changed nodes of every graph it shows. */
  sharedChanges?: readonly NodeLayout[];
}

const DEFAULT_SIZE = { width: 1000, height: 700 };
/** The least zoom a graph opens at on its changes: node titles and pin names stay legible. */
export const READABLE_ZOOM = 0.6;
const WHEEL_FACTOR = 1.15;
const DRAG_THRESHOLD = 4;

/** The nodes that are not unchanged. */
function changedLayouts(layouts: readonly NodeLayout[]): NodeLayout[] {
  return layouts.filter((l) => l.node.status !== "unchanged");
}

/**
 * The camera a graph opens with when it has changes: every changed node when they fit at a
 * readable zoom, else the readable zoom centred on the first changed node (top-most, then left-most).
 */
export function changesCamera(changed: readonly NodeLayout[], width: number, height: number): Camera {
  const fitted = fitCamera(graphBounds(changed), width, height);
  if (fitted.zoom >= READABLE_ZOOM) return fitted;
  const first = changed.reduce((a, b) => (b.y < a.y || (b.y === a.y && b.x < a.x) ? b : a));
  const point = { x: first.x + first.width / 2, y: first.y + first.height / 2 };
  return centerCameraOn({ x: 0, y: 0, zoom: READABLE_ZOOM }, point, width || DEFAULT_SIZE.width, height || DEFAULT_SIZE.height);
}

interface Wire {
  edge: GraphEdge;
  path: string;
  color: string;
  width: number;
  changed: boolean;
  box: Bounds;
}

function wirePath(sx: number, sy: number, ex: number, ey: number): string {
  const dx = ex - sx;
  const dy = ey - sy;
  const offset = dx >= 0 ? Math.min(180, Math.max(45, dx / 2)) : Math.min(280, 60 + 0.25 * Math.abs(dx) + 0.15 * Math.abs(dy));
  return `M${sx} ${sy} C${sx + offset} ${sy} ${ex - offset} ${ey} ${ex} ${ey}`;
}

/** Wires in edge order, every unchanged one before every changed one. */
function buildWires(edges: readonly GraphEdge[], layouts: Map<string, NodeLayout>): Wire[] {
  const wires: Wire[] = [];
  for (const edge of edges) {
    const from = layouts.get(edge.fromNode);
    const to = layouts.get(edge.toNode);
    if (!from || !to) continue;
    const start = pinAnchor(from, edge.fromPin, "output");
    const end = pinAnchor(to, edge.toPin, "input");
    const category = (start.category ?? end.category ?? "").toLowerCase();
    const changed = isChanged(edge.status);
    const width = (category === "exec" ? 2.5 : 1.5) + (changed ? 0.75 : 0);
    const reach = 280;
    wires.push({
      edge,
      path: wirePath(start.x, start.y, end.x, end.y),
      color: statusColor(edge.status) ?? pinColor(start.category ?? "wildcard"),
      width,
      changed,
      box: {
        x: Math.min(start.x, end.x) - reach,
        y: Math.min(start.y, end.y) - reach,
        width: Math.abs(end.x - start.x) + 2 * reach,
        height: Math.abs(end.y - start.y) + 2 * reach,
      },
    });
  }
  return [...wires.filter((w) => !w.changed), ...wires.filter((w) => w.changed)];
}

const overlaps = (a: Bounds, b: Bounds) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

/** The world area prepared for drawing: the view widened by one view on each side, snapped to 512 units. */
function preparedArea(camera: Camera, width: number, height: number): Bounds {
  const view = visibleWorld(camera, width, height);
  const snap = 512;
  const x0 = Math.floor((view.x - view.width) / snap) * snap;
  const y0 = Math.floor((view.y - view.height) / snap) * snap;
  const x1 = Math.ceil((view.x + 2 * view.width) / snap) * snap;
  const y1 = Math.ceil((view.y + 2 * view.height) / snap) * snap;
  return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}

/**
 * The canvas's grid, drawn by the page as its background under the camera: a grid painted as
 * SVG pattern fills over the prepared area cost a whole repaint of every tile on each frame.
 */
function gridBackground(camera: Camera | undefined): React.CSSProperties {
  if (!camera) return { background: GRAPH_COLORS.background };
  const minor = 16 * camera.zoom;
  const major = 128 * camera.zoom;
  const line = (color: string, width: number) =>
    `linear-gradient(${color} ${width}px, transparent ${width}px), linear-gradient(90deg, ${color} ${width}px, transparent ${width}px)`;
  const offset = `${-camera.x * camera.zoom}px ${-camera.y * camera.zoom}px`;
  return {
    backgroundColor: GRAPH_COLORS.background,
    backgroundImage: `${line(GRAPH_COLORS.gridMajor, 1.5)}, ${line(GRAPH_COLORS.gridMinor, 1)}`,
    backgroundSize: `${major}px ${major}px, ${major}px ${major}px, ${minor}px ${minor}px, ${minor}px ${minor}px`,
    backgroundPosition: `${offset}, ${offset}, ${offset}, ${offset}`,
  };
}

function contains(outer: Bounds, inner: Bounds): boolean {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
}

const GraphContent = memo(function GraphContent({ area, layouts, wires, selectedNode, flashNode, flashCounter, badges, onSelect, onCenter }: {
  area: Bounds;
  layouts: NodeLayout[];
  wires: Wire[];
  selectedNode?: string;
  flashNode?: string;
  flashCounter?: number;
  badges?: Map<string, number>;
  onSelect: (name: string) => void;
  onCenter: (name: string) => void;
}) {
  const inArea = layouts.filter((l) => overlaps(area, { x: l.x - 30, y: l.y - 30, width: l.width + 60, height: l.height + 60 }));
  const comments = inArea.filter((l) => l.style.shape === "comment");
  const others = inArea.filter((l) => l.style.shape !== "comment");
  const node = (l: NodeLayout) => (
    <GraphNodeView key={l.node.name} layout={l} selected={nodeKey(l.node) === selectedNode}
      flashKey={nodeKey(l.node) === flashNode || l.node.name === flashNode ? flashCounter ?? 0 : undefined}
      badge={badges?.get(nodeKey(l.node)) ?? 0}
      onSelect={onSelect} onCenter={onCenter} />
  );
  return (
    <>
      {comments.map(node)}
      {wires.filter((w) => overlaps(area, w.box)).map((w, i) => (
        <g key={i} data-edge={`${w.edge.fromNode}.${w.edge.fromPin}>${w.edge.toNode}.${w.edge.toPin}`} data-status={w.edge.status}>
          <title>{`${w.edge.fromNode}.${w.edge.fromPin} → ${w.edge.toNode}.${w.edge.toPin}`}</title>
          {w.edge.status === "added" && <path d={w.path} fill="none" stroke={GRAPH_COLORS.added} strokeOpacity={0.3} strokeWidth={7} />}
          <path d={w.path} fill="none" stroke={w.color} strokeWidth={w.width} opacity={w.changed ? 1 : 0.55}
            strokeDasharray={w.edge.status === "removed" ? "7 5" : undefined} />
        </g>
      ))}
      {others.map(node)}
    </>
  );
});

export const GraphCanvas = forwardRef<GraphCanvasHandle, GraphCanvasProps>(function GraphCanvas(props, ref) {
  const { graph, camera, onCameraChange, selectedNode, onSelectNode, flashNode, flashCounter, badges, sideLabel, testId, fitBounds, sharedChanges } = props;
  const { t } = useTranslation();
  const element = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState(DEFAULT_SIZE);
  // The first fit waits for the canvas's own size: fitted to the default size, the
  // graph would sit off centre and partly outside a canvas of another size.
  const [measured, setMeasured] = useState(false);
  const [dragging, setDragging] = useState(false);
  const drag = useRef<{ x: number; y: number; moved: number } | null>(null);
  const cameraRef = useRef(camera);
  cameraRef.current = camera;

  const layouts = useMemo(() => (graph ? layoutGraph(graph) : new Map<string, NodeLayout>()), [graph]);
  const layoutList = useMemo(() => [...layouts.values()], [layouts]);
  const bounds = useMemo(() => graphBounds(layoutList), [layoutList]);
  const wires = useMemo(() => buildWires(graph?.edges ?? [], layouts), [graph, layouts]);
  const hasNodes = layoutList.length > 0;

  useEffect(() => {
    const el = element.current;
    if (!el) return;
    const measure = () => {
      const rect = el.getBoundingClientRect();
      if (rect.width > 0 && rect.height > 0) setSize({ width: rect.width, height: rect.height });
      setMeasured(true);
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const fitArea = fitBounds ?? bounds;
  const fit = useCallback(() => onCameraChange(fitCamera(fitArea, size.width, size.height)), [fitArea, size, onCameraChange]);
  const changed = useMemo(() => changedLayouts(layoutList), [layoutList]);
  // A graph opens on its changes, at a zoom its text can be read at; the whole graph is one
  // click (or F) away. Canvases that share one camera open on the changes of every graph they show.
  const openOn = fitBounds ? sharedChanges ?? [] : changed;
  const open = useCallback(
    () =>
      onCameraChange(openOn.length > 0 ? changesCamera(openOn, size.width, size.height) : fitCamera(fitArea, size.width, size.height)),
    [openOn, fitArea, size, onCameraChange],
  );
  useEffect(() => {
    if (!camera && hasNodes && measured) open();
  }, [camera, hasNodes, measured, open]);

  const centerOn = useCallback(
    (name: string) => {
      const layout = layouts.get(name) ?? layoutList.find((l) => nodeKey(l.node) === name);
      if (!layout) return false;
      const current = cameraRef.current ?? fitCamera(bounds, size.width, size.height);
      onCameraChange(centerCameraOn(current, { x: layout.x + layout.width / 2, y: layout.y + layout.height / 2 }, size.width, size.height));
      return true;
    },
    [layouts, layoutList, bounds, size, onCameraChange],
  );

  useImperativeHandle(ref, () => ({
    fit,
    zoomBy: (factor: number) => {
      if (cameraRef.current) onCameraChange(zoomAt(cameraRef.current, size.width / 2, size.height / 2, factor));
    },
    centerOn,
  }), [fit, centerOn, size, onCameraChange]);

  useEffect(() => {
    const el = element.current;
    if (!el) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const current = cameraRef.current;
      if (!current) return;
      const rect = el.getBoundingClientRect();
      const factor = event.deltaY < 0 ? WHEEL_FACTOR : 1 / WHEEL_FACTOR;
      // Several events may arrive before the next render: each builds on the last.
      cameraRef.current = zoomAt(current, event.clientX - rect.left, event.clientY - rect.top, factor);
      onCameraChange(cameraRef.current);
    };
    el.addEventListener("wheel", onWheel, { passive: false });
    return () => el.removeEventListener("wheel", onWheel);
  }, [onCameraChange]);

  const [area, setArea] = useState<Bounds>({ x: 0, y: 0, width: 0, height: 0 });
  const view = camera ? visibleWorld(camera, size.width, size.height) : undefined;
  const needsArea = view !== undefined && !contains(area, view);
  const shownArea = needsArea && camera ? preparedArea(camera, size.width, size.height) : area;
  useEffect(() => {
    if (needsArea) setArea(shownArea);
  }, [needsArea, shownArea]);

  const select = useCallback((name: string) => onSelectNode?.(name), [onSelectNode]);

  const onPointerDown = (event: React.PointerEvent) => {
    if (event.button !== 0 && event.button !== 1) return;
    drag.current = { x: event.clientX, y: event.clientY, moved: 0 };
    if (element.current) element.current.dataset.dragged = "0";
    setDragging(true);
  };
  const onPointerMove = (event: React.PointerEvent) => {
    const state = drag.current;
    const current = cameraRef.current;
    if (!state || !current) return;
    const dx = event.clientX - state.x;
    const dy = event.clientY - state.y;
    state.x = event.clientX;
    state.y = event.clientY;
    state.moved += Math.abs(dx) + Math.abs(dy);
    if (state.moved > DRAG_THRESHOLD && element.current) element.current.dataset.dragged = "1";
    cameraRef.current = panCamera(current, dx, dy);
    onCameraChange(cameraRef.current);
  };
  const endDrag = () => {
    drag.current = null;
    setDragging(false);
    // The click that ends a drag still sees the mark; clear it afterwards.
    setTimeout(() => {
      if (element.current && !drag.current) element.current.dataset.dragged = "0";
    }, 0);
  };

  return (
    <div
      ref={element}
      data-testid={testId}
      data-dragged="0"
      className="relative h-full w-full overflow-hidden select-none"
      style={{ ...gridBackground(camera), contain: "strict", willChange: "transform", cursor: dragging ? "grabbing" : "grab" }}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerLeave={() => drag.current && endDrag()}
      tabIndex={-1}
      onKeyDown={(event) => {
        if ((event.key === "f" || event.key === "F") && !event.ctrlKey && !event.metaKey && !event.altKey) {
          event.preventDefault();
          fit();
        }
      }}
    >
      {hasNodes && camera && (
        <svg width="100%" height="100%" className="absolute inset-0">
          <g transform={cameraTransform(camera)} data-camera-group="">
            <GraphContent area={shownArea} layouts={layoutList} wires={wires} selectedNode={selectedNode} flashNode={flashNode}
              flashCounter={flashCounter} badges={badges} onSelect={select} onCenter={centerOn} />
          </g>
        </svg>
      )}
      {!hasNodes && (
        <div className="absolute inset-0 flex items-center justify-center text-xs text-text-muted">{t("uassetGraph.emptyGraph")}</div>
      )}
      {sideLabel && (
        <div className="absolute top-2 left-2 rounded bg-black/70 px-2 py-0.5 text-[11px] text-white">{sideLabel}</div>
      )}
      {hasNodes && camera && (
        <div className="absolute right-2 bottom-2 flex items-center gap-1">
          <button type="button" className="rounded bg-black/60 px-1.5 py-0.5 text-[10px] text-white hover:bg-black/80"
            title={t("uassetGraph.wholeGraphTitle")} data-testid="graph-whole" onPointerDown={(e) => e.stopPropagation()} onClick={fit}>
            {t("uassetGraph.wholeGraph")}
          </button>
          <div className="rounded bg-black/60 px-1.5 py-0.5 text-[10px] text-white" data-zoom="">
            {`${Math.round(camera.zoom * 100)}%`}
          </div>
        </div>
      )}
    </div>
  );
});
