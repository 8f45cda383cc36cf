// The change rows of an asset diff, grouped by export, and the floating panel of one node's rows.
import { X } from "lucide-react";
import { memo } from "react";
import { useTranslation } from "react-i18next";
import type { AssetChange, ChangeKind } from "./assetApi";
import { type ChangeGroup, NOT_READ_TEXT, nodeChanges, pathAfterGroup, splitExportKey, valueTooltip } from "./changeGroups";
import { asWritten, sharedLead, valueDifference } from "./valueDifference";
import { escapeBidiControls } from "../lib/bidiControls";
import { MiddleEllipsis } from "../git/diff/MiddleEllipsis";

export const KIND_GLYPHS: Record<ChangeKind, { glyph: string; className: string }> = {
  added: { glyph: "+", className: "text-diff-added" },
  removed: { glyph: "−", className: "text-diff-removed" },
  changed: { glyph: "~", className: "text-warning" },
  payloadChanged: { glyph: "≈", className: "text-text-muted" },
};

export function KindGlyph({ kind }: { kind: ChangeKind }) {
  const entry = KIND_GLYPHS[kind] ?? KIND_GLYPHS.changed;
  return (
    <span aria-label={kind} className={`w-3 shrink-0 text-center font-mono ${entry.className}`}>
      {entry.glyph}
    </span>
  );
}

export function ChangePathCell({ row, group }: { row: AssetChange; group: string }) {
  const { t } = useTranslation();
  const rest = row.path.length > group.length ? row.path.slice(group.length + 1) : "";
  if (!rest) return <span className="truncate italic text-text-muted" title={row.path}>{t("uassetDiff.payloadChanged")}</span>;
  const segments = rest.split("/");
  return (
    <span className="min-w-0 truncate" title={row.path}>
      {segments.map((segment, i) =>
        i < segments.length - 1 ? (
          <span key={i}>
            <span className="text-text-muted">{segment}</span>
            <span className="text-text-subtle opacity-60">/</span>
          </span>
        ) : (
          <span key={i} className="font-medium text-text">{segment}</span>
        ),
      )}
    </span>
  );
}

/** Values keep their white space as written: two spaces stay two. */
const AS_WRITTEN = { whiteSpace: "pre" } as const;

/** One side of a changed value: the shared lead, the differing part marked, the shared tail. */
function ChangedValue({ lead, part, after, muted }: { lead: string; part: string; after: string; muted?: boolean }) {
  return (
    <span className={`max-w-[180px] truncate ${muted ? "text-text-muted" : ""}`} style={AS_WRITTEN}>
      {lead}
      <mark className="rounded-sm bg-warning/25 px-px text-inherit" data-value-difference="">{asWritten(part)}</mark>
      {asWritten(after)}
    </span>
  );
}

/**
 * A changed payload's two texts differ only in a size or digest, which a cut would hide: the
 * shared text stands once, whole, and the two differing parts after it.
 */
function PayloadValues({ row }: { row: AssetChange & { old: string; new: string } }) {
  const difference = valueDifference(row.old, row.new);
  return (
    <span className="ml-auto flex shrink-0 items-center gap-1 font-mono text-[11px]" style={AS_WRITTEN} title={valueTooltip(row)}
      data-payload-values="">
      <span className="text-text-muted">{difference.before}</span>
      <mark className="rounded-sm bg-warning/25 px-px text-text-muted" data-value-difference="">{difference.old}{difference.after}</mark>
      <span className="text-text-muted">→</span>
      <mark className="rounded-sm bg-warning/25 px-px text-inherit" data-value-difference="">{difference.new}{difference.after}</mark>
    </span>
  );
}

export function ChangeValueCell({ row }: { row: AssetChange }) {
  const both = row.old !== undefined && row.new !== undefined;
  if (both && row.kind === "payloadChanged") return <PayloadValues row={row as AssetChange & { old: string; new: string }} />;
  const difference = both ? valueDifference(row.old!, row.new!) : undefined;
  const lead = difference ? asWritten(sharedLead(difference.before)) : "";
  return (
    <span className="ml-auto flex max-w-[50%] min-w-0 shrink items-center gap-1 font-mono text-[11px]" title={valueTooltip(row)}>
      {difference ? (
        <>
          <ChangedValue lead={lead} part={difference.old} after={difference.after} muted />
          <span className="text-text-muted">→</span>
          <ChangedValue lead={lead} part={difference.new} after={difference.after} />
        </>
      ) : (
        <span className="max-w-[180px] truncate" style={AS_WRITTEN}>{asWritten(row.new ?? row.old ?? "")}</span>
      )}
    </span>
  );
}

/** A row is drawn again only when it changes: scrolling the list adds rows, the others stay. */
export const ChangeRow = memo(function ChangeRow({ row, group }: { row: AssetChange; group: string }) {
  const { t } = useTranslation();
  return (
    <div className="flex h-[22px] items-center gap-2 pr-2 pl-5 text-xs hover:bg-panel-hover" data-change-row={row.path}>
      <KindGlyph kind={row.kind} />
      <ChangePathCell row={row} group={group} />
      {row.kind === "payloadChanged" && (
        <span className="shrink-0 rounded bg-panel px-1 text-[9px] tracking-wide text-text-muted uppercase">{t("uassetDiff.payloadChanged")}</span>
      )}
      <ChangeValueCell row={row} />
    </div>
  );
});

export const GroupHeader = memo(function GroupHeader({ group }: { group: ChangeGroup }) {
  const { t } = useTranslation();
  const { base, cls } = splitExportKey(group.name);
  return (
    <div className="flex h-[22px] items-center gap-1 bg-panel/60 px-2 text-xs" data-change-group={group.name}>
      <MiddleEllipsis hug text={escapeBidiControls(base)} title={escapeBidiControls(group.name)} className="font-bold" />
      {cls !== undefined && <MiddleEllipsis hug text={`(${escapeBidiControls(cls)})`} title={escapeBidiControls(group.name)} className="text-text-muted" />}
      {group.notRead && (
        <span className="shrink-0 rounded border border-dashed border-warning/60 px-1 text-[10px] text-warning" data-not-read={group.notRead}>
          {t(NOT_READ_TEXT[group.notRead])}
        </span>
      )}
      <span className="ml-auto shrink-0 pl-1 text-text-muted">{group.rows.length}</span>
    </div>
  );
});

export function NodeChangePanel({ node, groups, onClose, cap = 12 }: { node: string; groups: readonly ChangeGroup[]; onClose: () => void; cap?: number }) {
  const { t } = useTranslation();
  const rows = nodeChanges(groups, node);
  if (rows.length === 0) return null;
  const shown = rows.slice(0, cap);
  return (
    <div
      className="absolute bottom-2 left-2 z-10 w-[340px] max-w-[85%] rounded border border-border bg-panel/90 text-xs shadow-lg"
      data-testid="node-change-panel"
      onPointerDown={(e) => e.stopPropagation()}
      onClick={(e) => e.stopPropagation()}
    >
      <div className="flex items-center gap-2 border-b border-border px-2 py-1">
        <span className="truncate font-bold">{node}</span>
        <span className="text-text-muted">{rows.length}</span>
        <button type="button" aria-label={t("blueprintDiff.nodePanelClose")} className="ml-auto rounded p-0.5 hover:bg-panel-hover" onClick={onClose}>
          <X size={12} />
        </button>
      </div>
      <div className="max-h-[240px] overflow-y-auto">
        {shown.map((row, i) => (
          <div key={i} className="flex h-5 items-center gap-2 px-2" title={`${row.path}\n${valueTooltip(row)}`}>
            <KindGlyph kind={row.kind} />
            <span className="min-w-0 truncate">{pathAfterGroup(row.path, row.group)}</span>
            <span className="ml-auto max-w-[110px] truncate font-mono text-[11px]">{row.new ?? row.old}</span>
          </div>
        ))}
        {rows.length > cap && <div className="px-2 py-1 text-text-muted">{t("blueprintDiff.nodePanelMore", { count: rows.length - cap })}</div>}
      </div>
    </div>
  );
}
