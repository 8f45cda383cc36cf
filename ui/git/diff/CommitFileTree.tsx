// The tree of a commit's changed files in the history's detail section.
import { Binary, ChevronDown, ChevronRight, Copy, ExternalLink, Folder, FolderOpen } from "lucide-react";
import { useVirtualizer } from "@tanstack/react-virtual";
import { memo, useCallback, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useSettingsStore } from "../../settings/settingsStore";
import { openInEditor, showInFileExplorer } from "../../settings/desktopApi";
import { ContextMenu, type ContextMenuItem } from "../../controls/ContextMenu";
import { FileTypeIcon } from "../fileIcons/fileIconFor";
import { commitPathArgument, joinedPathArgument } from "../pathArgument";
import { showDesktopOpenFailure } from "../desktopOpenFailure";
import { useRepoStore } from "../repoStore";
import type { CommitFile } from "../types";
import { buildDiffFileTree, visibleTreeRows, type DiffFileTreeNode } from "./diffFileTree";
import { MiddleEllipsis } from "./MiddleEllipsis";
import { escapeBidiControls } from "../../lib/bidiControls";
import { closeOwn } from "../../controls/closeOwn";

export interface CommitFileTreeProps {
  files: CommitFile[];
  selectedFile: string | null;
  collapsedFolders: ReadonlySet<string>;
  onSelectFile: (path: string) => void;
  onToggleFolder: (path: string) => void;
  isLoading: boolean;
}

const DOT: Record<string, { className?: string; color?: string; word: string }> = {
  A: { className: "bg-diff-added", word: "Added" },
  D: { className: "bg-diff-removed", word: "Deleted" },
  M: { color: "#eab308", word: "Modified" },
  R: { color: "#60a5fa", word: "Renamed" },
  C: { color: "#60a5fa", word: "Copied" },
};

/** Height of one row of the tree, in pixels; every row has it. */
export const TREE_ROW_HEIGHT = 24;

interface NodeProps {
  node: DiffFileTreeNode<CommitFile>;
  level: number;
  fileCount: number;
  selectedFile: string | null;
  collapsedFolders: ReadonlySet<string>;
  onSelectFile: (path: string) => void;
  onToggleFolder: (path: string) => void;
  onMenu: (e: React.MouseEvent, path: string) => void;
}

/** One row of the tree; a folder's children are rows of their own below it. */
function CommitFileTreeNodeView({ node, level, fileCount, selectedFile, collapsedFolders, onSelectFile, onToggleFolder, onMenu }: NodeProps) {
  const indent = { paddingInlineStart: level * 16 + 8 };
  if (node.type === "folder") {
    const open = !collapsedFolders.has(node.path);
    return (
      <button
        type="button"
        className="flex h-6 w-full items-center gap-1 pe-2 text-start text-[13px] text-text hover:bg-panel-hover"
        style={indent}
        onClick={() => onToggleFolder(node.path)}
        data-folder-path={node.path}
        aria-expanded={open}
      >
        {open ? <ChevronDown size={14} className="shrink-0 text-text-muted" /> : <ChevronRight size={14} className="shrink-0 text-text-muted" />}
        {open ? <FolderOpen size={14} className="shrink-0 text-yellow-400/80" /> : <Folder size={14} className="shrink-0 text-yellow-400/80" />}
        <MiddleEllipsis text={escapeBidiControls(node.name)} title={escapeBidiControls(node.path)} />
        <span className="text-[11px] text-text-muted">{fileCount}</span>
      </button>
    );
  }
  const file = node.file!;
  const letter = file.status.toUpperCase();
  const dot = DOT[letter] ?? { className: "bg-text-muted", word: file.status };
  const selected = selectedFile === file.path;
  return (
    <button
      type="button"
      className={`flex h-6 w-full items-center gap-1.5 pe-2 text-start text-[13px] ${selected ? "bg-accent/20 text-accent" : "text-text hover:bg-panel-hover"}`}
      style={indent}
      onClick={() => onSelectFile(file.path)}
      onContextMenu={(e) => onMenu(e, file.path)}
      data-file-path={file.path}
      aria-selected={selected}
    >
      <span className={`ms-4 h-2 w-2 shrink-0 rounded-full ${dot.className ?? ""}`} style={dot.color ? { backgroundColor: dot.color } : undefined} title={dot.word} />
      {file.is_binary ? <Binary size={16} className="shrink-0 text-text-muted" /> : <FileTypeIcon path={file.path} size={16} />}
      <MiddleEllipsis text={escapeBidiControls(node.name)} title={escapeBidiControls(file.path)} />
      {file.is_binary ? (
        <span className="text-[11px] text-text-muted">binary</span>
      ) : (
        <span className="shrink-0 font-mono text-[11px] tabular-nums" dir="ltr">
          <span className="text-diff-added">+{file.additions}</span> <span className="text-diff-removed">-{file.deletions}</span>
        </span>
      )}
    </button>
  );
}

export const CommitFileTreeNode = memo(CommitFileTreeNodeView);

function copy(text: string) {
  navigator.clipboard.writeText(text).catch((failure) => console.error("Failed to copy:", failure));
}

export function CommitFileTree({ files, selectedFile, collapsedFolders, onSelectFile, onToggleFolder, isLoading }: CommitFileTreeProps) {
  const { t } = useTranslation();
  const tree = useMemo(() => buildDiffFileTree(files), [files]);
  const rows = useMemo(() => visibleTreeRows(tree, collapsedFolders), [tree, collapsedFolders]);
  const scroller = useRef<HTMLDivElement>(null);
  const rowKey = useCallback((i: number) => `${rows[i].node.type}:${rows[i].node.path}`, [rows]);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => TREE_ROW_HEIGHT,
    getItemKey: rowKey,
    overscan: 20,
    initialRect: { width: 300, height: 600 },
  });
  const [menu, setMenu] = useState<{ path: string; x: number; y: number } | null>(null);
  const repoPath = useRepoStore((s) => s.currentRepo?.path ?? null);
  const onMenu = useMemo(
    () => (e: React.MouseEvent, path: string) => {
      e.preventDefault();
      setMenu({ path, x: e.clientX, y: e.clientY });
    },
    [],
  );

  if (isLoading) return <div className="animate-pulse p-3 text-sm text-text-muted">{t("commits.loadingFiles")}</div>;
  if (files.length === 0) return <div className="p-3 text-sm text-text-muted">{t("commits.noFilesChanged")}</div>;

  const additions = files.reduce((s, f) => s + f.additions, 0);
  const deletions = files.reduce((s, f) => s + f.deletions, 0);
  const items = (path: string): ContextMenuItem[] => {
    const full = repoPath ? joinedPathArgument(repoPath, commitPathArgument(files, path)) : null;
    const list: ContextMenuItem[] = [
      {
        label: t("contextMenu.openInEditor"),
        icon: <ExternalLink size={14} />,
        onClick: () => {
          if (!full) return;
          const { externalEditor, customEditorCommand } = useSettingsStore.getState();
          openInEditor(externalEditor === "custom" ? customEditorCommand : externalEditor, full).catch(
            showDesktopOpenFailure(t("sidebar.failedToOpenEditor"), "history"),
          );
        },
      },
      {
        label: t("contextMenu.showInExplorer"),
        icon: <FolderOpen size={14} />,
        onClick: () => {
          if (full) showInFileExplorer(full).catch(showDesktopOpenFailure(t("sidebar.failedToOpenFolder"), "history"));
        },
      },
      { type: "separator" },
      { label: t("contextMenu.copyPath"), icon: <Copy size={14} />, onClick: () => copy(path) },
    ];
    if (full) list.push({ label: t("contextMenu.copyFullPath"), icon: <Copy size={14} />, onClick: () => copy(full) });
    return list;
  };

  return (
    <div className="flex h-full min-h-0 flex-col" data-commit-file-tree>
      <div className="flex shrink-0 items-center gap-2 border-b border-border px-3 py-1.5 text-xs text-text-muted">
        <span>{t("diff.fileCount", { count: files.length })}</span>
        <span>|</span>
        <span className="text-diff-added" dir="ltr">+{additions}</span>
        <span className="text-diff-removed" dir="ltr">-{deletions}</span>
      </div>
      <div ref={scroller} className="min-h-0 flex-1 overflow-auto py-1" data-file-tree-scroller>
        <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
          {virtualizer.getVirtualItems().map((item) => {
            const row = rows[item.index];
            return (
              <div key={item.key} className="absolute start-0 top-0 w-full" style={{ height: TREE_ROW_HEIGHT, transform: `translateY(${item.start}px)` }}>
                <CommitFileTreeNode
                  node={row.node}
                  level={row.level}
                  fileCount={row.fileCount}
                  selectedFile={selectedFile}
                  collapsedFolders={collapsedFolders}
                  onSelectFile={onSelectFile}
                  onToggleFolder={onToggleFolder}
                  onMenu={onMenu}
                />
              </div>
            );
          })}
        </div>
      </div>
      {menu && <ContextMenu items={items(menu.path)} position={{ x: menu.x, y: menu.y }} onClose={closeOwn(setMenu, menu)} />}
    </div>
  );
}
