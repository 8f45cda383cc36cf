// The sidebar's context menus: local branch, remote branch, repository, stash and tag.
import type { TFunction } from "i18next";
import {
  ArrowDownToLine, ArrowUpFromLine, Archive, Copy, Eye, FileCode, FolderOpen, GitBranch, GitMerge,
  GitPullRequest, GitPullRequestArrow, Pencil, RefreshCw, Tag, Terminal, Trash2, Upload, X,
} from "lucide-react";
import type { ContextMenuItem } from "../../controls/ContextMenu";
import { escapeBidiControls } from "../../lib/bidiControls";
import { branchRemote, networkRemote, noRemoteReasonKey, type NetworkRemote } from "../../git/networkRemote";
import type { BranchTracking, Remotes } from "../../git/types";
import { resolveRemoteBranch } from "./remoteBranch";

export type SidebarMenuTarget =
  | { type: "branch"; name: string; isCurrent: boolean }
  | { type: "remote-branch"; name: string }
  | { type: "repo"; path: string; isOpen: boolean }
  | { type: "stash"; index: number; message: string }
  | { type: "tag"; name: string };

export interface SidebarMenuActions {
  checkout(ref: string): void;
  pull(): void;
  push(): void;
  merge(ref: string): void;
  rebase(ref: string): void;
  /** Opens the pull request of `ref` on `remote` (for a remote branch, the remote its name begins with). */
  pullRequest(ref: string, isRemote: boolean, remote: string): void;
  newBranchFrom(ref: string): void;
  newTagAt(ref: string): void;
  rename(branch: string): void;
  deleteBranch(branch: string): void;
  deleteRemoteBranch(ref: string): void;
  copy(text: string): void;
  openInFileExplorer(path: string): void;
  openInTerminal(path: string): void;
  openInEditor(path: string): void;
  fetchRepo(path: string, isOpen: boolean): void;
  removeRepo(path: string): void;
  viewStash(index: number, message: string): void;
  applyStash(index: number): void;
  popStash(index: number): void;
  dropStash(index: number, message: string): void;
  checkoutTag(name: string): void;
  pushTag(name: string): void;
  deleteTag(name: string): void;
}

const sep: ContextMenuItem = { type: "separator" };
const I = 14;

/** The remote a target's remote item goes to: a branch's upstream remote, a remote branch's own, else Push's. */
export function menuTargetRemote(target: SidebarMenuTarget, remotes: Remotes | null, tracking: Record<string, BranchTracking>): NetworkRemote {
  if (target.type === "branch") return branchRemote(remotes, tracking[target.name]?.upstream);
  if (target.type === "remote-branch") return { kind: "remote", name: resolveRemoteBranch(target.name, remotes?.remotes ?? []).remote };
  return networkRemote(remotes);
}

/**
 * `remote`: where the target's remote item goes: a branch's pull request, a tag's push. With no
 * remote to go to the item stays, disabled, saying why.
 */
export function sidebarMenuItems(target: SidebarMenuTarget, a: SidebarMenuActions, t: TFunction, { remote }: { remote: NetworkRemote }): ContextMenuItem[] {
  const unavailable = () => {
    const reason = noRemoteReasonKey(remote);
    return { disabled: true, hint: reason === null ? undefined : t(reason) };
  };
  const pullRequestItem = (ref: string, isRemote: boolean): ContextMenuItem =>
    remote.kind === "remote"
      ? {
          label: t("contextMenu.createPullRequest", { remote: escapeBidiControls(remote.name) }),
          icon: <GitPullRequest size={I} />,
          onClick: () => a.pullRequest(ref, isRemote, remote.name),
        }
      : { label: t("contextMenu.createPullRequestNoRemote"), icon: <GitPullRequest size={I} />, ...unavailable() };
  // The store pushes a tag where Push goes; "unknown" remotes leave git to choose, as Push does.
  const pushTagItem = (name: string): ContextMenuItem => {
    const onClick = () => a.pushTag(name);
    if (remote.kind === "remote") return { label: t("contextMenu.pushTagTo", { remote: escapeBidiControls(remote.name) }), icon: <Upload size={I} />, onClick };
    if (remote.kind === "unknown") return { label: t("contextMenu.pushTag"), icon: <Upload size={I} />, onClick };
    return { label: t("contextMenu.pushTag"), icon: <Upload size={I} />, ...unavailable() };
  };
  switch (target.type) {
    case "branch": {
      const { name, isCurrent } = target;
      return [
        ...(isCurrent
          ? [
              { label: t("contextMenu.pull"), icon: <ArrowDownToLine size={I} />, onClick: a.pull },
              { label: t("contextMenu.push"), icon: <ArrowUpFromLine size={I} />, onClick: a.push },
            ]
          : [{ label: t("contextMenu.checkoutBranch", { branch: escapeBidiControls(name) }), icon: <GitBranch size={I} />, onClick: () => a.checkout(name) }]),
        sep,
        { label: t("contextMenu.mergeIntoCurrent", { branch: escapeBidiControls(name) }), icon: <GitMerge size={I} />, disabled: isCurrent, onClick: () => a.merge(name) },
        { label: t("contextMenu.rebaseOnto", { branch: escapeBidiControls(name) }), icon: <GitPullRequestArrow size={I} />, disabled: isCurrent, onClick: () => a.rebase(name) },
        sep,
        pullRequestItem(name, false),
        sep,
        { label: t("contextMenu.newBranchFromHere"), icon: <GitBranch size={I} />, onClick: () => a.newBranchFrom(name) },
        { label: t("contextMenu.newTagAtBranch"), icon: <Tag size={I} />, onClick: () => a.newTagAt(name) },
        sep,
        { label: t("contextMenu.rename"), shortcut: "F2", icon: <Pencil size={I} />, disabled: isCurrent, onClick: () => a.rename(name) },
        { label: t("contextMenu.deleteBranch", { branch: escapeBidiControls(name) }), danger: true, icon: <Trash2 size={I} />, disabled: isCurrent, onClick: () => a.deleteBranch(name) },
        sep,
        { label: t("contextMenu.copyBranchName"), icon: <Copy size={I} />, onClick: () => a.copy(name) },
      ];
    }
    case "remote-branch": {
      const { name } = target;
      return [
        { label: t("contextMenu.checkoutCreateLocal"), icon: <GitBranch size={I} />, onClick: () => a.checkout(name) },
        pullRequestItem(name, true),
        sep,
        { label: t("contextMenu.mergeIntoCurrentBranch"), icon: <GitMerge size={I} />, onClick: () => a.merge(name) },
        { label: t("contextMenu.rebaseCurrentOntoThis"), icon: <GitPullRequestArrow size={I} />, onClick: () => a.rebase(name) },
        sep,
        { label: t("contextMenu.newBranchFromHere"), icon: <GitBranch size={I} />, onClick: () => a.newBranchFrom(name) },
        sep,
        { label: t("contextMenu.deleteRemoteBranch"), danger: true, icon: <Trash2 size={I} />, onClick: () => a.deleteRemoteBranch(name) },
        sep,
        { label: t("contextMenu.copyBranchName"), icon: <Copy size={I} />, onClick: () => a.copy(name) },
      ];
    }
    case "repo": {
      const { path, isOpen } = target;
      return [
        { label: t("contextMenu.openInFileExplorer"), icon: <FolderOpen size={I} />, onClick: () => a.openInFileExplorer(path) },
        { label: t("contextMenu.openInTerminal"), icon: <Terminal size={I} />, onClick: () => a.openInTerminal(path) },
        { label: t("contextMenu.openInEditor"), icon: <FileCode size={I} />, onClick: () => a.openInEditor(path) },
        sep,
        { label: t("contextMenu.fetchAll"), icon: <RefreshCw size={I} />, onClick: () => a.fetchRepo(path, isOpen) },
        sep,
        { label: t("contextMenu.copyPath"), icon: <Copy size={I} />, onClick: () => a.copy(path) },
        sep,
        { label: t("contextMenu.removeFromList"), danger: true, icon: <X size={I} />, onClick: () => a.removeRepo(path) },
      ];
    }
    case "stash": {
      const { index, message } = target;
      return [
        { label: t("contextMenu.viewStashDiff"), icon: <Eye size={I} />, onClick: () => a.viewStash(index, message) },
        sep,
        { label: t("contextMenu.applyStash"), icon: <Archive size={I} />, onClick: () => a.applyStash(index) },
        { label: t("contextMenu.popStash"), icon: <ArrowUpFromLine size={I} />, onClick: () => a.popStash(index) },
        sep,
        { label: t("contextMenu.dropStash"), danger: true, icon: <Trash2 size={I} />, onClick: () => a.dropStash(index, message) },
        sep,
        { label: t("contextMenu.copyStashMessage"), icon: <Copy size={I} />, onClick: () => a.copy(message) },
      ];
    }
    case "tag": {
      const { name } = target;
      return [
        { label: t("contextMenu.checkoutTag"), icon: <Tag size={I} />, onClick: () => a.checkoutTag(name) },
        { label: t("contextMenu.newBranchFromTag"), icon: <GitBranch size={I} />, onClick: () => a.newBranchFrom(name) },
        sep,
        pushTagItem(name),
        sep,
        { label: t("contextMenu.deleteTag"), danger: true, icon: <Trash2 size={I} />, onClick: () => a.deleteTag(name) },
        sep,
        { label: t("contextMenu.copyTagName"), icon: <Copy size={I} />, onClick: () => a.copy(name) },
      ];
    }
  }
}
