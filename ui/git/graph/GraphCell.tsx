// The drawing of one history row's graph cell.
import { memo } from "react";
import {
  GRAPH_NODE_RADIUS,
  GRAPH_ROW_HEIGHT,
  GRAPH_SELECTED_NODE_RADIUS,
  GRAPH_STROKE_WIDTH,
  laneX,
} from "./graphConstants";
import type { GraphRow } from "./graphLayout";

export interface GraphCellProps {
  row: GraphRow;
  width: number;
  isSelected: boolean;
}

const MID = GRAPH_ROW_HEIGHT / 2;

function GraphCellDrawing({ row, width, isSelected }: GraphCellProps) {
  const nodeX = laneX(row.nodeColumn);
  const curve = { fill: "none", strokeWidth: GRAPH_STROKE_WIDTH, strokeLinecap: "round" as const };
  return (
    <svg
      width={width}
      height={GRAPH_ROW_HEIGHT}
      className="shrink-0"
      style={{ minWidth: width }}
      data-graph-lane={row.nodeColumn}
      aria-hidden
    >
      {row.activeColumns.map(({ lane, color }) => (
        <line key={`a${lane}`} x1={laneX(lane)} y1={0} x2={laneX(lane)} y2={GRAPH_ROW_HEIGHT} stroke={color} strokeWidth={GRAPH_STROKE_WIDTH} />
      ))}
      {row.hasLineAboveNode && <line x1={nodeX} y1={0} x2={nodeX} y2={MID} stroke={row.nodeColor} strokeWidth={GRAPH_STROKE_WIDTH} />}
      {row.hasLineBelowNode && (
        <line x1={nodeX} y1={MID} x2={nodeX} y2={GRAPH_ROW_HEIGHT} stroke={row.nodeColor} strokeWidth={GRAPH_STROKE_WIDTH} />
      )}
      {row.mergesFromAbove
        .filter((m) => m.from !== m.to)
        .map((m) => {
          const fx = laneX(m.from);
          const tx = laneX(m.to);
          return <path key={`u${m.from}`} data-merge="above" d={`M ${fx} 0 C ${fx} ${0.6 * MID} ${tx} ${0.4 * MID} ${tx} ${MID}`} stroke={m.color} {...curve} />;
        })}
      {row.mergesGoingDown
        .filter((m) => m.from !== m.to)
        .map((m, i) => {
          const fx = laneX(m.from);
          const tx = laneX(m.to);
          return (
            <path
              key={`d${i}`}
              data-merge="below"
              d={`M ${fx} ${MID} C ${fx} ${MID + 0.4 * MID} ${tx} ${MID + 0.6 * MID} ${tx} ${GRAPH_ROW_HEIGHT}`}
              stroke={m.color}
              {...curve}
            />
          );
        })}
      <circle
        cx={nodeX}
        cy={MID}
        r={isSelected ? GRAPH_SELECTED_NODE_RADIUS : GRAPH_NODE_RADIUS}
        fill={row.nodeColor}
        stroke={isSelected ? "var(--color-text-primary)" : undefined}
        strokeWidth={isSelected ? GRAPH_STROKE_WIDTH : undefined}
      />
    </svg>
  );
}

export const GraphCell = memo(GraphCellDrawing);
