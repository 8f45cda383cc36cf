// One working-tree list as a folder tree: folder rows collapse, file rows
// select, and each row offers its stage, unstage, discard and lock buttons.
import { ChevronDown, ChevronRight, FileText, Folder, FolderOpen, Lock, Minus, Plus, Undo2, Unlock } from "lucide-react";
import { useMemo, useState, type MouseEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import type { LfsLock } from "../git/types";
import { buildFileTree, type FileTreeNode } from "./fileTree";
import { statusColorClass, statusLetter } from "./fileStatus";
import { escapeBidiControls, showBidiControls } from "../lib/bidiControls";

export interface FileTreeListProps {
  entries: { path: string; status: string }[];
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
}

function RowButton({ title, onClick, children, danger }: { title: string; onClick: () => void; children: ReactNode; danger?: boolean }) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      className={`rounded p-0.5 text-text-muted hover:bg-panel-active ${danger ? "hover:text-error" : "hover:text-text"}`}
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
  const { t } = useTranslation();
  const tree = useMemo(() => buildFileTree(props.entries), [props.entries]);
  const [collapsed, setCollapsed] = useState<Set<string>>(new Set());
  const lockOf = (path: string) => props.locks?.find((l) => l.path === path) ?? null;

  const toggle = (path: string) =>
    setCollapsed((c) => {
      const next = new Set(c);
      if (next.has(path)) next.delete(path);
      else next.add(path);
      return next;
    });

  const rows: ReactNode[] = [];
  const walk = (nodes: FileTreeNode[], depth: number) => {
    for (const node of nodes) {
      const indent = 8 + 12 * depth;
      if (node.type === "folder") {
        const isCollapsed = collapsed.has(node.path);
        rows.push(
          <div
            key={`d:${node.path}`}
            className="group flex h-[22px] cursor-pointer items-center gap-1 pe-2 text-[13px] text-text-muted hover:bg-panel-hover"
            style={{ paddingInlineStart: indent }}
            onClick={() => toggle(node.path)}
            data-folder={node.path}
          >
            {isCollapsed ? <ChevronRight size={12} className="rtl-mirror" /> : <ChevronDown size={12} />}
            {isCollapsed ? <Folder size={14} /> : <FolderOpen size={14} />}
            <span className="truncate">{showBidiControls(node.name)}</span>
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
          </div>,
        );
        if (!isCollapsed) walk(node.children, depth + 1);
        continue;
      }
      const lock = lockOf(node.path);
      const selected = props.selectedFile === node.path;
      rows.push(
        <div
          key={`f:${node.path}`}
          title={escapeBidiControls(node.path)}
          className={`group flex h-[22px] cursor-pointer items-center gap-1.5 pe-2 text-[13px] ${selected ? "bg-selection text-text" : "text-text hover:bg-panel-hover"}`}
          style={{ paddingInlineStart: indent + 14 }}
          onClick={() => props.onSelect(node.path)}
          onContextMenu={(e) => {
            e.preventDefault();
            props.onFileMenu(node.path, node.status, e);
          }}
          data-file={node.path}
          aria-selected={selected}
        >
          <span className={`w-3 shrink-0 text-center font-mono text-[11px] font-semibold ${statusColorClass(node.status)}`}>
            {statusLetter(node.status)}
          </span>
          <FileText size={14} className="shrink-0 text-text-muted" />
          <span className="truncate">{showBidiControls(node.name)}</span>
          {props.locks && lock && (
            <span
              className={`shrink-0 ${lock.is_mine ? "text-accent" : "text-warning"}`}
              title={lock.is_mine ? t("localChanges.lockedByYou") : t("localChanges.lockedBy", { owner: lock.owner ?? "?" })}
              data-lock={lock.is_mine ? "mine" : "theirs"}
            >
              <Lock size={12} />
            </span>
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
            {!props.staged && props.onDiscard && node.status !== "untracked" && (
              <RowButton title={t("localChanges.discardChanges")} onClick={() => props.onDiscard!(node.path)} danger>
                <Undo2 size={13} />
              </RowButton>
            )}
            {props.staged
              ? props.onUnstage && (
                  <RowButton title={t("localChanges.unstage")} onClick={() => props.onUnstage!(node.path)}>
                    <Minus size={13} />
                  </RowButton>
                )
              : props.onStage && (
                  <RowButton title={t("localChanges.stage")} onClick={() => props.onStage!(node.path)}>
                    <Plus size={13} />
                  </RowButton>
                )}
          </span>
        </div>,
      );
    }
  };
  walk(tree, 0);
  return <div role="tree">{rows}</div>;
}
