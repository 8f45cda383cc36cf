// The entries of a history row's context menu.
import { Bot, Copy, GitBranch, GitCommitHorizontal, Hash, MessageSquare, RotateCcw, Tag, Undo2, Cherry } from "lucide-react";
import type { TFunction } from "i18next";
import type { ContextMenuItem } from "../../controls/ContextMenu";
import type { HistoryCommit } from "../repoTypes";
import type { CommitDialog, ResetMode } from "./CommitDialogs";

export interface CommitMenuActions {
  review: (commit: HistoryCommit) => void;
  openDialog: (dialog: CommitDialog) => void;
  copy: (text: string) => void;
}

export function commitMenuItems(commit: HistoryCommit, t: TFunction, actions: CommitMenuActions): ContextMenuItem[] {
  const open = (kind: "cherryPick" | "revert" | "checkout" | "branch" | "tag") => () => actions.openDialog({ kind, commit });
  const reset = (mode: ResetMode) => () => actions.openDialog({ kind: "reset", commit, mode });
  return [
    { label: t("contextMenu.reviewWithAI"), icon: <Bot size={14} />, onClick: () => actions.review(commit) },
    { type: "separator" },
    { label: t("contextMenu.checkoutCommit"), icon: <GitCommitHorizontal size={14} />, onClick: open("checkout") },
    { type: "separator" },
    { label: t("contextMenu.cherryPick"), icon: <Cherry size={14} />, onClick: open("cherryPick") },
    { label: t("contextMenu.revert"), icon: <Undo2 size={14} />, onClick: open("revert") },
    { type: "separator" },
    { label: t("contextMenu.newBranchFromHere"), icon: <GitBranch size={14} />, onClick: open("branch") },
    { label: t("contextMenu.newTag"), icon: <Tag size={14} />, onClick: open("tag") },
    { type: "separator" },
    {
      type: "submenu",
      label: t("contextMenu.resetToHere"),
      icon: <RotateCcw size={14} />,
      items: [
        { label: t("contextMenu.resetSoft"), onClick: reset("soft") },
        { label: t("contextMenu.resetMixed"), onClick: reset("mixed") },
        { label: t("contextMenu.resetHard"), danger: true, onClick: reset("hard") },
      ],
    },
    { type: "separator" },
    { label: t("contextMenu.copyCommitHash"), icon: <Copy size={14} />, onClick: () => actions.copy(commit.hash) },
    { label: t("contextMenu.copyShortHash"), icon: <Hash size={14} />, onClick: () => actions.copy(commit.shortHash) },
    { label: t("contextMenu.copyMessage"), icon: <MessageSquare size={14} />, onClick: () => actions.copy(commit.message) },
  ];
}

