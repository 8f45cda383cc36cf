// The working-tree file menu: stage or unstage, discard, open outside the
// program, delete and ignore untracked files, stash one file, copy paths.
import { Check, Clipboard, Copy, EyeOff, ExternalLink, FileCode, FolderOpen, Minus, Package, Plus, Trash2, Undo2 } from "lucide-react";
import type { TFunction } from "i18next";
import type { ContextMenuItem } from "../../controls/ContextMenu";
import { joinedPathArgument } from "../../git/pathArgument";
import type { ConflictSide, LocalFileList } from "../../git/repoTypes";
import { isNestedRepositoryPath } from "../../git/nestedRepository";

export interface LocalFileMenuTarget {
  path: string;
  list: LocalFileList;
  /** What commands get for the file when it differs from `path` (a name that is not UTF-8, see pathArgument). */
  argument?: string;
}

export interface LocalFileMenuActions {
  stage(path: string): void;
  /** Marks a conflicted file resolved, asking first while it still holds conflict markers. */
  resolve(path: string): void;
  /** Settles a conflicted file with one side's version whole (what a binary or LFS file needs). */
  takeSide(path: string, side: ConflictSide): void;
  stageAll(): void;
  unstage(path: string): void;
  unstageAll(): void;
  discard(path: string): void;
  delete(path: string): void;
  ignore(pattern: string): void;
  stash(path: string): void;
  open(fullPath: string, failureLabel: string): void;
  openInEditor(fullPath: string): void;
  showInExplorer(fullPath: string): void;
  copy(text: string): void;
}

const separator: ContextMenuItem = { type: "separator" };

/** The ".ext" of the file name (the last segment), or null when the name has no ".". */
export function fileExtension(path: string): string | null {
  const name = path.slice(path.lastIndexOf("/") + 1);
  const dot = name.lastIndexOf(".");
  return dot >= 0 ? name.slice(dot) : null;
}

/** `text` with the .gitignore pattern characters (backslash, "*", "?", "[") escaped. */
function escapeGlob(text: string): string {
  return text.replace(/[\\*?[]/g, "\\$&");
}

/**
 * The .gitignore line that means exactly this path: its pattern characters, a
 * leading "#" or "!" and trailing spaces are escaped, so "[draft].md" ignores
 * that file and not "d.md".
 */
export function literalIgnorePattern(path: string): string {
  const escaped = escapeGlob(path).replace(/^[#!]/, "\\$&");
  return escaped.replace(/ +$/, (spaces) => "\\ ".repeat(spaces.length));
}

export function localFileMenuItems(
  target: LocalFileMenuTarget,
  repoPath: string | null,
  actions: LocalFileMenuActions,
  t: TFunction,
): ContextMenuItem[] {
  const { path, list } = target;
  const full = joinedPathArgument(repoPath ?? "", target.argument ?? path);
  if (list === "untracked" && isNestedRepositoryPath(path)) return nestedRepositoryMenuItems(path, full, repoPath, actions, t);
  const tracked = list === "unstaged";
  const items: ContextMenuItem[] =
    list === "conflicted"
      ? [
          { label: t("localChanges.markResolved"), icon: <Check size={14} />, onClick: () => actions.resolve(path) },
          { label: t("localChanges.keepMine"), onClick: () => actions.takeSide(path, "ours") },
          { label: t("localChanges.takeTheirs"), onClick: () => actions.takeSide(path, "theirs") },
        ]
      : list === "staged"
      ? [
          { label: t("contextMenu.unstage"), shortcut: "Enter", icon: <Minus size={14} />, onClick: () => actions.unstage(path) },
          { label: t("contextMenu.unstageAll"), onClick: () => actions.unstageAll() },
        ]
      : [
          { label: t("contextMenu.stage"), shortcut: "Enter", icon: <Plus size={14} />, onClick: () => actions.stage(path) },
          { label: t("contextMenu.stageAll"), onClick: () => actions.stageAll() },
        ];
  items.push(separator);
  if (tracked) {
    items.push({ label: t("contextMenu.discardChanges"), danger: true, icon: <Undo2 size={14} />, onClick: () => actions.discard(path) }, separator);
  }
  items.push(
    { label: t("contextMenu.open"), icon: <ExternalLink size={14} />, onClick: () => actions.open(full, "Failed to open file:") },
    { label: t("contextMenu.openInEditor"), icon: <FileCode size={14} />, onClick: () => actions.openInEditor(full) },
    { label: t("contextMenu.showInExplorer"), icon: <FolderOpen size={14} />, onClick: () => actions.showInExplorer(full) },
    separator,
  );
  if (list === "untracked") {
    const ext = fileExtension(path);
    const ignoreItems: ContextMenuItem[] = [{ label: t("contextMenu.ignoreFile"), onClick: () => actions.ignore(literalIgnorePattern(path)) }];
    if (ext) ignoreItems.push({ label: t("contextMenu.ignoreExtension", { ext }), onClick: () => actions.ignore(`*${escapeGlob(ext)}`) });
    ignoreItems.push(separator, openGitignore(repoPath, actions, t));
    items.push(
      { label: t("contextMenu.delete"), danger: true, icon: <Trash2 size={14} />, onClick: () => actions.delete(path) },
      separator,
      { type: "submenu", label: t("contextMenu.ignore"), icon: <EyeOff size={14} />, items: ignoreItems },
      separator,
    );
  }
  if (tracked) {
    items.push({ label: t("localChanges.stashFile"), icon: <Package size={14} />, onClick: () => actions.stash(path) }, separator);
  }
  items.push(...copyItems(path, full, repoPath, actions, t));
  return items;
}

function openGitignore(repoPath: string | null, actions: LocalFileMenuActions, t: TFunction): ContextMenuItem {
  return { label: t("contextMenu.openGitignore"), onClick: () => actions.open(`${repoPath ?? ""}/.gitignore`, "Failed to open .gitignore:") };
}

function copyItems(path: string, full: string, repoPath: string | null, actions: LocalFileMenuActions, t: TFunction): ContextMenuItem[] {
  const items: ContextMenuItem[] = [{ label: t("contextMenu.copyPath"), icon: <Clipboard size={14} />, onClick: () => actions.copy(path) }];
  if (repoPath) items.push({ label: t("contextMenu.copyFullPath"), icon: <Copy size={14} />, onClick: () => actions.copy(full) });
  return items;
}

/**
 * A repository nested in the working tree: its folder can be opened and ignored,
 * nothing else. Staging it would record a bare gitlink without a submodule entry
 * (a clone gets an empty folder), and its files are not this repository's to
 * diff, stage or delete.
 */
function nestedRepositoryMenuItems(
  path: string,
  full: string,
  repoPath: string | null,
  actions: LocalFileMenuActions,
  t: TFunction,
): ContextMenuItem[] {
  return [
    { label: t("contextMenu.open"), icon: <ExternalLink size={14} />, onClick: () => actions.open(full, "Failed to open folder:") },
    { label: t("contextMenu.openInEditor"), icon: <FileCode size={14} />, onClick: () => actions.openInEditor(full) },
    { label: t("contextMenu.showInExplorer"), icon: <FolderOpen size={14} />, onClick: () => actions.showInExplorer(full) },
    separator,
    {
      type: "submenu",
      label: t("contextMenu.ignore"),
      icon: <EyeOff size={14} />,
      items: [{ label: t("contextMenu.ignoreFolder"), onClick: () => actions.ignore(literalIgnorePattern(path)) }, separator, openGitignore(repoPath, actions, t)],
    },
    separator,
    ...copyItems(path, full, repoPath, actions, t),
  ];
}
