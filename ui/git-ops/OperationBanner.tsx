// Tells the user that a merge, rebase, cherry-pick or revert is under way, or
// that HEAD is detached, with the abort and continue steps that apply.
import { AlertTriangle, GitBranch, GitCommitHorizontal, GitMerge, GitPullRequestArrow, RotateCcw } from "lucide-react";
import type { ReactNode } from "react";
import type { RepoState } from "../git/types";

export interface OperationBannerProps {
  operationState: RepoState;
  onAbortMerge?: () => void;
  onAbortRebase?: () => void;
  onContinueRebase?: () => void;
  onAbortCherryPick?: () => void;
  onContinueCherryPick?: () => void;
  onAbortRevert?: () => void;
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

function stripsFor(p: OperationBannerProps): Strip[] {
  const s = p.operationState;
  const strips: Strip[] = [];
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
  if (strips.length === 0 && s.is_detached_head) {
    strips.push({
      key: "detached", color: "#f59e0b", icon: <AlertTriangle size={16} />, title: "Detached HEAD state",
      hint: "You are not on any branch. Create a branch to save your commits.", actions: [],
    });
  }
  return strips;
}

export function OperationBanner(props: OperationBannerProps) {
  const strips = stripsFor(props);
  if (strips.length === 0) return null;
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
            <div className="text-xs text-text-muted">{strip.hint}</div>
          </div>
          {strip.actions
            .filter((a) => a.run)
            .map((action) => (
              <button
                key={action.label}
                type="button"
                disabled={props.isLoading}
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
