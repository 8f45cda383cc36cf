// One node of a graph drawing, with its pins, in world units.
import { memo } from "react";
import { useTranslation } from "react-i18next";
import type { GraphPin } from "./assetApi";
import type { NodeLayout, PinSlot } from "./graphLayout";
import { LAYOUT } from "./graphLayout";
import { NOT_READ_TEXT, nodeKey } from "./changeGroups";
import { GRAPH_COLORS, nodeTitle, pinColor, pinDefaultLabel, pinLabel, statusColor, truncateLabel } from "./graphStyle";

const REMOVED_DASH = "6 3";

export function ContainerPinIcon({ x, y, kind, color, filled }: { x: number; y: number; kind: string; color: string; filled: boolean }) {
  if (kind === "set") {
    return <rect x={x - 4} y={y - 4} width={8} height={8} rx={1.5} fill={filled ? color : "none"} stroke={color} strokeWidth={1.2} />;
  }
  const cells = [[-4.5, -4.5], [0.5, -4.5], [-4.5, 0.5], [0.5, 0.5]] as const;
  return (
    <g>
      {cells.map(([dx, dy], i) => {
        const mapKey = kind === "map" && (i === 1 || i === 2);
        return (
          <rect key={i} x={x + dx} y={y + dy} width={4} height={4} strokeWidth={0.9} stroke={color}
            fill={filled || mapKey ? color : "none"} fillOpacity={mapKey && !filled ? 0.45 : 1} />
        );
      })}
    </g>
  );
}

export function LatentClock({ x, y, color }: { x: number; y: number; color: string }) {
  return (
    <g stroke={color} strokeWidth={1.2} fill="none">
      <circle cx={x} cy={y} r={5} />
      <path d={`M${x} ${y} L${x} ${y - 3.5} M${x} ${y} L${x + 2.5} ${y}`} />
    </g>
  );
}

export function ChangeBadge({ x, y, count }: { x: number; y: number; count: number }) {
  if (count <= 0) return null;
  const text = count > 99 ? "99+" : String(count);
  const width = Math.max(15, 7 + 6 * text.length);
  return (
    <g data-badge={text}>
      <rect x={x - width / 2} y={y - 7.5} width={width} height={15} rx={7.5} fill={GRAPH_COLORS.modified}
        stroke="#1c1c1c" strokeOpacity={0.6} />
      <text x={x} y={y + 3.5} textAnchor="middle" fontSize={10} fontWeight="bold" fill="#1c1c1c">{text}</text>
    </g>
  );
}

export function PinView({ slot, side, showLabel }: { slot: PinSlot; side: "input" | "output"; showLabel: boolean }) {
  const { pin, x, y } = slot;
  const color = pinColor(pin.category);
  const ring = statusColor(pin.status);
  const category = pin.category.toLowerCase();
  const filled = pin.isConnected;
  let marker;
  if (pin.container) marker = <ContainerPinIcon x={x} y={y} kind={pin.container} color={color} filled={filled} />;
  else if (category === "exec")
    marker = <path d={`M${x - 4} ${y - 5} L${x + 4} ${y} L${x - 4} ${y + 5} Z`} fill={filled ? color : "none"} stroke={color} strokeWidth={1.2} />;
  else if (category === "delegate" || category === "mc_delegate")
    marker = <rect x={x - 3.5} y={y - 3.5} width={7} height={7} fill={filled ? color : "none"} stroke={color} strokeWidth={1.2} />;
  else marker = <circle cx={x} cy={y} r={4} fill={filled ? color : "none"} stroke={color} strokeWidth={1.2} />;
  const label = truncateLabel(pinLabel(pin), 26);
  const defaultLabel = side === "input" ? pinDefaultLabel(pin) : "";
  const labelX = side === "input" ? x + LAYOUT.labelGap : x - LAYOUT.labelGap;
  return (
    <g data-pin={pin.name} data-status={pin.status}>
      {pin.subObject && <title>{`${pin.name} · ${pin.category} ${pin.subObject}`}</title>}
      {ring && <circle cx={x} cy={y} r={7.5} fill="none" stroke={ring} strokeWidth={1.5} strokeDasharray={pin.status === "removed" ? "3 2" : undefined} />}
      {marker}
      {showLabel && label && (
        <text x={labelX} y={y + 3.5} fontSize={10} fill={GRAPH_COLORS.pinLabel} textAnchor={side === "input" ? "start" : "end"}>{label}</text>
      )}
      {showLabel && defaultLabel && (
        <text x={labelX + LAYOUT.pinChar * label.length + (label ? 5 : 0)} y={y + 3.5} fontSize={9} fontStyle="italic"
          fill={GRAPH_COLORS.pinLabel} opacity={0.8}>{defaultLabel}</text>
      )}
    </g>
  );
}

export interface GraphNodeViewProps {
  layout: NodeLayout;
  selected: boolean;
  flashKey?: number;
  badge: number;
  onSelect: (name: string) => void;
  onCenter: (name: string) => void;
}

function pinTypeOf(pin: GraphPin | undefined) {
  return pin?.category ?? "wildcard";
}

export const GraphNodeView = memo(function GraphNodeView({ layout, selected, flashKey, badge, onSelect, onCenter }: GraphNodeViewProps) {
  const { t } = useTranslation();
  const { node, style, x, y, width, height } = layout;
  const status = statusColor(node.status);
  const removed = node.status === "removed";
  const opacity = node.enabledState === "disabled" ? 0.45 : removed ? 0.55 : 1;
  const title = nodeTitle(node);
  let tooltip = `${node.name} · ${node.class}`;
  if (style.shape !== "comment" && style.shape !== "dot") {
    if (node.enabledState === "developmentOnly") tooltip += t("uasset.graph.developmentOnlySuffix");
    if (node.enabledState === "disabled") tooltip += t("uasset.graph.disabledSuffix");
  }
  const radius = style.shape === "pill" || style.shape === "dot" ? height / 2 : 6;
  // A side that did not read the node: it is drawn where the other side has it, outlined and named so.
  const notRead = node.notReadOn ?? (node.notRead ? "side" : undefined);
  const notReadMark = notRead && (
    <g data-not-read={notRead}>
      <rect x={x - 5} y={y - 5} width={width + 10} height={height + 10} rx={radius + 5} fill="none"
        stroke={GRAPH_COLORS.notRead} strokeWidth={1.5} strokeDasharray="4 3" />
      <text x={x + 2} y={y + height + 16} fontSize={10} fill={GRAPH_COLORS.notRead}>
        {notRead === "side" ? t("uassetGraph.notRead") : t(NOT_READ_TEXT[notRead])}
      </text>
    </g>
  );
  const dash = removed ? REMOVED_DASH : undefined;
  const under = (
    <>
      {node.status === "added" && (
        <rect x={x - 3} y={y - 3} width={width + 6} height={height + 6} rx={radius + 3} fill="none"
          stroke={GRAPH_COLORS.added} strokeOpacity={0.35} strokeWidth={6} />
      )}
      {flashKey !== undefined && (
        <rect key={flashKey} className="bp-flash" x={x - 6} y={y - 6} width={width + 12} height={height + 12} rx={radius + 6}
          fill="none" stroke={GRAPH_COLORS.flash} strokeWidth={2.5} style={{ animation: "bpFlashPulse 1.4s ease-out forwards" }} />
      )}
      {selected && (
        <rect x={x - 4} y={y - 4} width={width + 8} height={height + 8} rx={radius + 4} fill="none"
          stroke={GRAPH_COLORS.selection} strokeWidth={1.5} />
      )}
    </>
  );
  const select = (event: React.MouseEvent) => {
    if ((event.currentTarget.closest("[data-dragged]") as HTMLElement | null)?.dataset.dragged === "1") return;
    onSelect(nodeKey(node));
  };
  let body;
  if (style.shape === "comment") {
    const color = node.commentColor || "#ffffff";
    body = (
      <>
        <rect x={x} y={y} width={width} height={height} rx={3} fill={color} fillOpacity={0.12}
          stroke={status ?? color} strokeOpacity={status ? 1 : 0.45} strokeWidth={status ? 1.8 : 1} strokeDasharray={dash} />
        <rect x={x} y={y} width={width} height={LAYOUT.commentBand} rx={3} fill={color} fillOpacity={0.55} />
        <text x={x + 8} y={y + LAYOUT.commentBand - 10} fontSize={13} fontWeight="bold" fill="#f2f2f2">
          {truncateLabel(title, Math.max(8, Math.floor((width - 16) / 7)))}
        </text>
      </>
    );
  } else if (style.shape === "dot") {
    const ring = selected ? GRAPH_COLORS.selection : flashKey !== undefined ? GRAPH_COLORS.flash : status;
    const cx = x + width / 2;
    const cy = y + height / 2;
    body = (
      <>
        {ring && <circle cx={cx} cy={cy} r={9} fill="none" stroke={ring} strokeWidth={1.5} strokeDasharray={removed ? "3 2" : undefined} />}
        <circle cx={cx} cy={cy} r={4.5} fill={pinColor(pinTypeOf(node.pins?.[0]))} stroke="#000" />
      </>
    );
  } else {
    const bubble = node.comment && node.commentBubbleVisible ? node.comment : undefined;
    const bubbleWidth = bubble ? 5.4 * Math.min(bubble.length, 44) + 12 : 0;
    body = (
      <>
        {bubble && (
          <g>
            <rect x={x} y={y - 24} width={bubbleWidth} height={18} rx={3} fill="#e6e6dc" fillOpacity={0.92} />
            <path d={`M${x + 10} ${y - 6} L${x + 14} ${y - 2} L${x + 18} ${y - 6} Z`} fill="#e6e6dc" fillOpacity={0.92} />
            <text x={x + 6} y={y - 12} fontSize={9} fill="#1c1c1c">{truncateLabel(bubble, 44)}</text>
          </g>
        )}
        <rect x={x} y={y} width={width} height={height} rx={radius}
          fill={style.shape === "pill" ? style.title : GRAPH_COLORS.nodeBody} fillOpacity={style.shape === "pill" ? 0.95 : 0.94}
          stroke={status ?? GRAPH_COLORS.nodeOutline} strokeWidth={status ? 1.8 : 1} strokeDasharray={dash} />
        {style.shape === "titled" && (
          <>
            <path d={`M${x} ${y + layout.titleBar} L${x} ${y + 6} Q${x} ${y} ${x + 6} ${y} L${x + width - 6} ${y} Q${x + width} ${y} ${x + width} ${y + 6} L${x + width} ${y + layout.titleBar} Z`}
              fill={style.title} />
            <text x={x + 9} y={y + 16} fontSize={11} fontWeight={600} fill={style.titleText}>{truncateLabel(title, 44)}</text>
            {style.clock && <LatentClock x={x + width - 12} y={y + layout.titleBar / 2} color={style.titleText} />}
            {node.enabledState === "developmentOnly" && (
              <rect x={x} y={y + layout.titleBar} width={width} height={3} fill={GRAPH_COLORS.developmentOnly} />
            )}
          </>
        )}
        {style.shape === "pill" && (
          <text x={x + width / 2} y={y + height / 2 + 3.5} fontSize={10} textAnchor="middle" fill={style.titleText}>{truncateLabel(title, 24)}</text>
        )}
        {style.shape === "compact" && (
          <text x={x + width / 2} y={y + height / 2 + 7} fontSize={20} fontWeight="bold" textAnchor="middle" fill={style.titleText} opacity={0.55}>{layout.glyph}</text>
        )}
        {layout.inputs.map((slot) => <PinView key={`i${slot.pin.name}`} slot={slot} side="input" showLabel={style.shape !== "pill"} />)}
        {layout.outputs.map((slot) => <PinView key={`o${slot.pin.name}`} slot={slot} side="output" showLabel={style.shape !== "pill"} />)}
        {node.pinsUnread && !notRead && (
          <text x={x + 2} y={y + height + 13} fontSize={10} fill={GRAPH_COLORS.pinLabel} data-pins-unread="">
            {t("uassetGraph.pinsUnread")}
          </text>
        )}
        {layout.collapsedAdvanced && (
          <text x={x + width / 2} y={y + height - 3} fontSize={8} textAnchor="middle" fill={GRAPH_COLORS.pinLabel}>▼</text>
        )}
      </>
    );
  }
  return (
    <g
      role="button"
      tabIndex={0}
      aria-label={title}
      data-node={node.name}
      data-status={node.status}
      opacity={opacity}
      onClick={select}
      onDoubleClick={() => onCenter(node.name)}
      onKeyDown={(event) => {
        if (event.key === "Enter" || event.key === " ") {
          event.preventDefault();
          onSelect(nodeKey(node));
        }
      }}
      style={{ cursor: "pointer" }}
    >
      <title>{tooltip}</title>
      {under}
      {body}
      {notReadMark}
      <ChangeBadge x={x + width} y={y} count={badge} />
    </g>
  );
});

