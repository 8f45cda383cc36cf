// One working-tree list as a folder tree: folder rows collapse, file rows
// select, and each row offers its stage, unstage, discard and lock buttons.
// A long list draws only the rows in view (thousands of new files stay quick).
import { Check, ChevronDown, ChevronRight, FileText, Folder, FolderGit2, FolderOpen, Lock, Minus, Plus, Undo2, Unlock } from "lucide-react";
import { memo, useContext, useLayoutEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import type { TFunction } from "i18next";
import type { ConflictSide } from "../../git/repoTypes";
import type { LfsLock } from "../../git/types";
import { type FileTreeFile, type FileTreeFolder } from "./fileTree";
import { useFileTree } from "./useFileTree";
import { VisibleTreeRows, type TreeRow } from "./treeRows";
import { useFixedRowWindow } from "../../lib/useFixedRowWindow";
import { statusColorClass, statusLetter } from "./fileStatus";
import { isNestedRepositoryPath } from "../../git/nestedRepository";
import { ScrollParentContext } from "../scrollParent";
import { escapeBidiControls, showBidiControls } from "../../lib/bidiControls";

export interface FileTreeListProps {
  entries: { path: string; status: string; note?: string; wholeSides?: boolean; noteBelow?: boolean }[];
  staged: boolean;
  selectedFile: string | null;
  onSelect: (path: string) => void;
  onStage?: (path: string) => void;
  onUnstage?: (path: string) => void;
  onDiscard?: (path: string) => void;
  onFileMenu: (path: string, status: string, event: MouseEvent) => void;
  /** The repository's LFS locks, or null when it does not use Git LFS. */
  locks: LfsLock[] | null;
  onLock?: (path: string) => void;
  onUnlock?: (path: string) => void;
  /** A button that marks a conflicted file resolved (stages it). */
  onResolve?: (path: string) => void;
  /** Settles a conflict whose row offers whole sides with mine ("ours") or theirs. */
  onTakeSide?: (path: string, side: ConflictSide) => void;
  /**
   * The submodules by path, true when another commit is checked out in one (which
   * stages). Their own changes are inside them: a row offers to open the
   * submodule, and no stage or discard that would do nothing.
   */
  submodules?: ReadonlyMap<string, boolean>;
  onOpenSubmodule?: (path: string) => void;
}

const ROW_HEIGHT = 22;
/** From this many rows on, only the rows in view are drawn. */
export const VIRTUAL_ROWS_FROM = 200;

/** Rows drawn beyond those in view, ahead of the way the list scrolls. */
const OVERSCAN = 20;

const ICON_BUTTON = "rounded p-0.5 text-text-muted hover:bg-panel-active";
/** A conflict's side, named in words beside the file's name. */
const SIDE_BUTTON = "shrink-0 rounded border border-border px-1 text-[11px] leading-4 text-text hover:bg-panel-active";

function RowButton({ title, onClick, children, danger, look = ICON_BUTTON, testId }: {
  title: string;
  onClick: () => void;
  children: ReactNode;
  danger?: boolean;
  look?: string;
  testId?: string;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      data-testid={testId}
      className={`${look} ${danger ? "hover:text-error" : "hover:text-text"}`}
      onClick={(e) => {
        e.stopPropagation();
        onClick();
      }}
    >
      {children}
    </button>
  );
}

export function FileTreeList(props: FileTreeListProps) {
  // One translation hook for the list: its rows take `t` from here, so each row costs no hook of its own.
  const { t } = useTranslation();
  const order = useFileTree(props.entries);
  const [collapsed, setCollapsed] = useState<Set<string>>(new Set());
  const rows = useMemo(() => new VisibleTreeRows(order, collapsed), [order, collapsed]);
  const locks = useMemo(() => (props.locks ? new Map(props.locks.map((l) => [l.path, l])) : null), [props.locks]);

  const toggle = (path: string) =>
    setCollapsed((c) => {
      const next = new Set(c);
      if (next.has(path)) next.delete(path);
      else next.add(path);
      return next;
    });

  const draw = (row: TreeRow, top?: number) =>
    row.node.type === "folder" ? (
      <FolderRow key={`d:${row.node.path}`} props={props} node={row.node} depth={row.depth} collapsed={collapsed.has(row.node.path)} onToggle={toggle} top={top} t={t} />
    ) : (
      <FileRow key={`f:${row.node.path}`} props={props} node={row.node} depth={row.depth} lock={locks?.get(row.node.path) ?? null} top={top} t={t} />
    );

  if (rows.length < VIRTUAL_ROWS_FROM) return <div role="tree">{Array.from({ length: rows.length }, (_, i) => draw(rows.at(i)))}</div>;
  return <VirtualRows rows={rows} draw={draw} />;
}

/** Only the rows in the scrolling parent's view, placed where the whole list would put them. */
function VirtualRows({ rows, draw }: { rows: VisibleTreeRows; draw: (row: TreeRow, top: number) => ReactNode }) {
  const scrollParent = useContext(ScrollParentContext);
  const scroller = useMemo(() => ({ current: scrollParent }), [scrollParent]);
  const listRef = useRef<HTMLDivElement>(null);
  const [offset, setOffset] = useState(0);
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list || !scrollParent) return;
    const top = list.getBoundingClientRect().top - scrollParent.getBoundingClientRect().top + scrollParent.scrollTop;
    if (Math.abs(top - offset) >= 1) setOffset(top);
  });
  // Every row is one height: the rows in view are found by a division, nothing is kept per row.
  const view = useFixedRowWindow(scroller, rows.length, ROW_HEIGHT, OVERSCAN, offset);
  return (
    <div role="tree" ref={listRef} style={{ height: view.totalSize, position: "relative" }}>
      {view.rows.map((item) => draw(rows.at(item.index), item.start))}
    </div>
  );
}

interface RowProps {
  props: FileTreeListProps;
  depth: number;
  /** Where a drawn row of a long list sits in it, in pixels; a short list's rows flow. */
  top?: number;
  t: TFunction;
}

/** A long list's row is placed at its own height in the list; the rows of a short one follow each other. */
function placed(top: number | undefined): React.CSSProperties | undefined {
  return top === undefined ? undefined : { position: "absolute", top: 0, left: 0, right: 0, transform: `translateY(${top}px)` };
}

const FolderRow = memo(function FolderRow({ props, node, depth, collapsed: isCollapsed, onToggle, top, t }: RowProps & { node: FileTreeFolder; collapsed: boolean; onToggle: (path: string) => void }) {
  const indent = 8 + 12 * depth;
  return (
    <div
      className="group flex h-[22px] cursor-pointer items-center gap-1 pe-2 text-[13px] text-text-muted hover:bg-panel-hover"
      style={{ ...placed(top), paddingInlineStart: indent }}
      onClick={() => onToggle(node.path)}
      data-folder={node.path}
    >
      {isCollapsed ? <ChevronRight size={12} className="rtl-mirror" /> : <ChevronDown size={12} />}
      {isCollapsed ? <Folder size={14} /> : <FolderOpen size={14} />}
      <span className="truncate" dir="auto">{showBidiControls(node.name)}</span>
      {isCollapsed && <span className="text-[11px] text-text-subtle">{node.fileCount}</span>}
      <span className="ms-auto hidden group-hover:flex">
        {props.staged
          ? props.onUnstage && (
              <RowButton title={t("localChanges.unstageFolder")} onClick={() => props.onUnstage!(node.path)}>
                <Minus size={13} />
              </RowButton>
            )
          : props.onStage && (
              <RowButton title={t("localChanges.stageFolder")} onClick={() => props.onStage!(node.path)}>
                <Plus size={13} />
              </RowButton>
            )}
      </span>
    </div>
  );
});

const FileRow = memo(function FileRow({ props, node, depth, lock, top, t }: RowProps & { node: FileTreeFile; lock: LfsLock | null }) {
  const indent = 8 + 12 * depth;
  const selected = props.selectedFile === node.path;
  const nested = isNestedRepositoryPath(node.path);
  const submodule = props.submodules?.get(node.path);
  const sides = node.wholeSides === true && props.onTakeSide !== undefined;
  // A note that names paths (a renamed conflict) has lines of its own below the name, as many as
  // the pane's width needs; a long list's rows are one height each, and keep it after the name.
  const below = node.noteBelow === true && !!node.note && top === undefined;
  return (
    <div
      title={escapeBidiControls(node.path)}
      className={`group cursor-pointer pe-2 text-[13px] ${below ? "pb-[3px]" : ""} ${selected ? "bg-selection text-text" : "text-text hover:bg-panel-hover"}`}
      style={{ ...placed(top), paddingInlineStart: indent + 14 }}
      onClick={() => props.onSelect(node.path)}
      onContextMenu={(e) => {
        e.preventDefault();
        props.onFileMenu(node.path, node.status, e);
      }}
      data-file={node.path}
      aria-selected={selected}
    >
      <div className="flex h-[22px] items-center gap-1.5">
        <span className={`w-3 shrink-0 text-center font-mono text-[11px] font-semibold ${statusColorClass(node.status)}`}>
          {statusLetter(node.status)}
        </span>
        {nested || submodule !== undefined ? <FolderGit2 size={14} className="shrink-0 text-text-muted" /> : <FileText size={14} className="shrink-0 text-text-muted" />}
        <span className={node.note && !below ? "max-w-[60%] shrink-0 truncate" : "min-w-0 truncate"} dir="auto">{showBidiControls(node.name)}</span>
        {node.note && !below && (
          // The name keeps its room; a long note gives way, whole in its tooltip.
          <span className="min-w-0 truncate text-[11px] text-text-muted" data-testid="conflict-kind" title={node.note}>
            {node.note}
          </span>
        )}
        {props.locks && lock && (
          <span
            className={`shrink-0 ${lock.is_mine ? "text-accent" : "text-warning"}`}
            title={lock.is_mine ? t("localChanges.lockedByYou") : t("localChanges.lockedBy", { owner: escapeBidiControls(lock.owner ?? "?") })}
            data-lock={lock.is_mine ? "mine" : "theirs"}
          >
            <Lock size={12} />
          </span>
        )}
        {sides && (
          <span className="ms-auto flex shrink-0 items-center gap-0.5">
            <RowButton title={t("localChanges.keepMine")} look={SIDE_BUTTON} testId="keep-mine" onClick={() => props.onTakeSide!(node.path, "ours")}>
              {t("localChanges.keepMine")}
            </RowButton>
            <RowButton title={t("localChanges.takeTheirs")} look={SIDE_BUTTON} testId="take-theirs" onClick={() => props.onTakeSide!(node.path, "theirs")}>
              {t("localChanges.takeTheirs")}
            </RowButton>
          </span>
        )}
        {props.onResolve && (
          // Beside the two sides it keeps to its mark alone, so the name keeps its room.
          <button
            type="button"
            data-testid="mark-resolved"
            title={t("localChanges.markResolved")}
            aria-label={t("localChanges.markResolved")}
            className={`${sides ? "" : "ms-auto "}flex shrink-0 items-center gap-1 rounded px-1 text-[11px] text-text-muted hover:bg-panel-active hover:text-text`}
            onClick={(e) => {
              e.stopPropagation();
              props.onResolve!(node.path);
            }}
          >
            <Check size={12} />
            {!sides && t("localChanges.markResolved")}
          </button>
        )}
        <span className="ms-auto hidden items-center gap-0.5 group-hover:flex">
          {props.locks && !lock && props.onLock && (
            <RowButton title={t("localChanges.lockFile")} onClick={() => props.onLock!(node.path)}>
              <Lock size={13} />
            </RowButton>
          )}
          {props.locks && lock?.is_mine && props.onUnlock && (
            <RowButton title={t("localChanges.unlockFile")} onClick={() => props.onUnlock!(node.path)}>
              <Unlock size={13} />
            </RowButton>
          )}
          {submodule !== undefined && props.onOpenSubmodule && (
            <RowButton title={t("localChanges.openSubmodule")} onClick={() => props.onOpenSubmodule!(node.path)}>
              <FolderGit2 size={13} />
            </RowButton>
          )}
          {!props.staged && props.onDiscard && node.status !== "untracked" && submodule === undefined && (
            <RowButton title={t("localChanges.discardChanges")} onClick={() => props.onDiscard!(node.path)} danger>
              <Undo2 size={13} />
            </RowButton>
          )}
          {props.staged ? (
            props.onUnstage && (
              <RowButton title={t("localChanges.unstage")} onClick={() => props.onUnstage!(node.path)}>
                <Minus size={13} />
              </RowButton>
            )
          ) : (
            props.onStage && !nested && submodule !== false && (
              <RowButton title={t("localChanges.stage")} onClick={() => props.onStage!(node.path)}>
                <Plus size={13} />
              </RowButton>
            )
          )}
        </span>
      </div>
      {below && (
        // Where the file was and where each side put it, on lines of the row's whole width below the name.
        <div className="break-words text-[11px] leading-[14px] text-text-muted" style={{ paddingInlineStart: 38 }} data-testid="conflict-kind" title={node.note}>
          {node.note}
        </div>
      )}
    </div>
  );
});
