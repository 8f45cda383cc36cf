// Tells the user that a merge, rebase, cherry-pick or revert is under way, or
// that HEAD is detached, with the abort and continue steps that apply; and what
// a git that did not finish left behind, with what to do about it.
import type { TFunction } from "i18next";
import { AlertTriangle, GitBranch, GitCommitHorizontal, GitMerge, GitPullRequestArrow, Lock, RotateCcw, Timer } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import type { LeftBehind, RepoState } from "../../git/types";

export interface OperationBannerProps {
  operationState: RepoState;
  onAbortMerge?: () => void;
  onAbortRebase?: () => void;
  onContinueRebase?: () => void;
  onAbortAm?: () => void;
  onContinueAm?: () => void;
  onAbortCherryPick?: () => void;
  onContinueCherryPick?: () => void;
  onAbortRevert?: () => void;
  /** Reads the repository's state again (once a git from outside has finished). */
  onCheckAgain?: () => void;
  isLoading?: boolean;
}

interface StripAction {
  label: string;
  run?: () => void;
  primary?: boolean;
}

interface Strip {
  key: string;
  color: string;
  icon: ReactNode;
  title: string;
  hint: string;
  actions: StripAction[];
}

const CONFLICT_HINT = "Resolve conflicts, stage files, then continue or abort.";

const LEFT_COLOR = "#ef4444";

function namedFiles(paths: string[]): string {
  return paths.join(", ");
}

function leftBehindStrip(left: LeftBehind, index: number, p: OperationBannerProps, t: TFunction): Strip {
  const key = `left-${left.kind}-${index}`;
  switch (left.kind) {
    case "git_at_work":
      return {
        key, color: LEFT_COLOR, icon: <Timer size={16} />, title: t("conflicts.gitAtWorkTitle"),
        hint: t("conflicts.gitAtWorkHint", { command: left.detail }),
        actions: [{ label: t("conflicts.checkAgain"), run: p.onCheckAgain }],
      };
    case "cut_off_merge":
      return {
        key, color: LEFT_COLOR, icon: <GitMerge size={16} />, title: t("conflicts.cutOffMergeTitle"),
        hint: t("conflicts.cutOffMergeHint", { files: namedFiles(left.paths) }), actions: [],
      };
    case "cut_off_rebase_step":
      return {
        key, color: LEFT_COLOR, icon: <GitPullRequestArrow size={16} />, title: t("conflicts.cutOffRebaseTitle"),
        hint: t("conflicts.cutOffRebaseHint", { step: left.detail }), actions: [],
      };
    default:
      return {
        key, color: LEFT_COLOR, icon: <Lock size={16} />, title: t("conflicts.staleLockTitle"),
        hint: t("conflicts.staleLockHint", { files: namedFiles(left.paths) }),
        actions: [{ label: t("conflicts.checkAgain"), run: p.onCheckAgain }],
      };
  }
}

function stripsFor(p: OperationBannerProps, t: TFunction): Strip[] {
  const s = p.operationState;
  const strips: Strip[] = (s.left_behind ?? []).map((left, i) => leftBehindStrip(left, i, p, t));
  if (s.merge_in_progress) {
    strips.push({
      key: "merge", color: "#eab308", icon: <GitMerge size={16} />, title: "Merge in progress",
      hint: "Resolve conflicts, stage files, then commit to complete the merge.",
      actions: [{ label: "Abort Merge", run: p.onAbortMerge }],
    });
  }
  if (s.rebase_in_progress) {
    strips.push({
      key: "rebase", color: "#f97316", icon: <GitPullRequestArrow size={16} />, title: "Rebase in progress", hint: CONFLICT_HINT,
      actions: [{ label: "Continue", run: p.onContinueRebase, primary: true }, { label: "Abort", run: p.onAbortRebase }],
    });
  }
  if (s.am_in_progress) {
    strips.push({
      key: "am", color: "#f97316", icon: <GitPullRequestArrow size={16} />, title: t("conflicts.amInProgress"), hint: t("conflicts.amHint"),
      actions: [{ label: t("conflicts.continueAm"), run: p.onContinueAm, primary: true }, { label: t("conflicts.abortAm"), run: p.onAbortAm }],
    });
  }
  if (s.cherry_pick_in_progress) {
    strips.push({
      key: "cherry-pick", color: "#ec4899", icon: <GitCommitHorizontal size={16} />, title: "Cherry-pick in progress", hint: CONFLICT_HINT,
      actions: [{ label: "Continue", run: p.onContinueCherryPick, primary: true }, { label: "Abort", run: p.onAbortCherryPick }],
    });
  }
  if (s.revert_in_progress) {
    strips.push({
      key: "revert", color: "#a855f7", icon: <RotateCcw size={16} />, title: "Revert in progress",
      hint: "Resolve conflicts, stage files, then commit or abort.",
      actions: [{ label: "Abort Revert", run: p.onAbortRevert }],
    });
  }
  if (strips.every((strip) => strip.key.startsWith("left-")) && s.is_detached_head) {
    strips.push({
      key: "detached", color: "#f59e0b", icon: <AlertTriangle size={16} />, title: "Detached HEAD state",
      hint: "You are not on any branch. Create a branch to save your commits.", actions: [],
    });
  }
  return strips;
}

export function OperationBanner(props: OperationBannerProps) {
  const { t } = useTranslation();
  const strips = stripsFor(props, t);
  if (strips.length === 0) return null;
  // While a git from outside works here, a step of the operation would run into it.
  const outsideAtWork = (props.operationState.left_behind ?? []).some((left) => left.kind === "git_at_work");
  return (
    <div className="border-b border-border" data-testid="operation-banner">
      {strips.map((strip) => (
        <div
          key={strip.key}
          data-strip={strip.key}
          className="flex items-center gap-3 px-4 py-2"
          style={{ backgroundColor: `color-mix(in srgb, ${strip.color} 10%, transparent)` }}
        >
          <span style={{ color: strip.color }}>{strip.icon ?? <GitBranch size={16} />}</span>
          <div className="min-w-0 flex-1">
            <div className="text-sm font-medium" style={{ color: strip.color }}>{strip.title}</div>
            <div className="break-words text-xs text-text-muted">{strip.hint}</div>
          </div>
          {strip.actions
            .filter((a) => a.run)
            .map((action) => (
              <button
                key={action.label}
                type="button"
                disabled={props.isLoading || (outsideAtWork && !strip.key.startsWith("left-"))}
                onClick={action.run}
                className={`btn btn-xs disabled:opacity-50 ${action.primary ? "bg-accent text-white hover:bg-accent/80" : "btn-secondary"}`}
              >
                {action.label}
              </button>
            ))}
        </div>
      ))}
    </div>
  );
}
