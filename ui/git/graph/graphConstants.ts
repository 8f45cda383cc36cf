/** Height of a history row and of its graph cell, in pixels. */
export const GRAPH_ROW_HEIGHT = 28;
/** Distance between lane centres, in pixels. */
export const GRAPH_LANE_WIDTH = 16;
/** x of lane 0's centre; lane n's centre is at n × 16 + 8. */
export const GRAPH_LANE_OFFSET = 8;
/** Lanes that fit the cell; further lanes are cut off by it. */
export const GRAPH_MAX_LANES = 16;
export const GRAPH_NODE_RADIUS = 4;
export const GRAPH_SELECTED_NODE_RADIUS = 6;
export const GRAPH_STROKE_WIDTH = 2;

export const LANE_COLORS = [
  "#e8a03c",
  "#3fb950",
  "#4493f8",
  "#f85149",
  "#ab7df8",
  "#39c5cf",
  "#f0883e",
  "#db61a2",
  "#2dd4bf",
  "#8b5cf6",
  "#d29922",
  "#58a6ff",
] as const;

/** Width of the graph column for a layout with `maxColumns` lanes. */
export function graphCellWidth(maxColumns: number): number {
  return Math.min(maxColumns, GRAPH_MAX_LANES) * GRAPH_LANE_WIDTH + GRAPH_LANE_WIDTH;
}

export function laneX(lane: number): number {
  return lane * GRAPH_LANE_WIDTH + GRAPH_LANE_OFFSET;
}
