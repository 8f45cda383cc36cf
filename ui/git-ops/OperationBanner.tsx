// Tells the user that a merge, rebase, cherry-pick or revert is under way, or
// that HEAD is detached, with the abort and continue steps that apply.
import { AlertTriangle, GitBranch, GitCommitHorizontal, GitMerge, GitPullRequestArrow, RotateCcw } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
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

/** A strip's title, hint and action labels are text-table keys. */
interface Strip {
  key: string;
  color: string;
  icon: ReactNode;
  title: string;
  hint: string;
  actions: StripAction[];
}

const CONFLICT_HINT = "conflicts.continueOrAbortHint";

function stripsFor(p: OperationBannerProps): Strip[] {
  const s = p.operationState;
  const strips: Strip[] = [];
  if (s.merge_in_progress) {
    strips.push({
      key: "merge", color: "#eab308", icon: <GitMerge size={16} />, title: "conflicts.mergeInProgress",
      hint: "conflicts.mergeHint",
      actions: [{ label: "conflicts.abortMerge", run: p.onAbortMerge }],
    });
  }
  if (s.rebase_in_progress) {
    strips.push({
      key: "rebase", color: "#f97316", icon: <GitPullRequestArrow size={16} />, title: "conflicts.rebaseInProgress", hint: CONFLICT_HINT,
      actions: [{ label: "conflicts.continue", run: p.onContinueRebase, primary: true }, { label: "conflicts.abort", run: p.onAbortRebase }],
    });
  }
  if (s.cherry_pick_in_progress) {
    strips.push({
      key: "cherry-pick", color: "#ec4899", icon: <GitCommitHorizontal size={16} />, title: "conflicts.cherryPickInProgress", hint: CONFLICT_HINT,
      actions: [{ label: "conflicts.continue", run: p.onContinueCherryPick, primary: true }, { label: "conflicts.abort", run: p.onAbortCherryPick }],
    });
  }
  if (s.revert_in_progress) {
    strips.push({
      key: "revert", color: "#a855f7", icon: <RotateCcw size={16} />, title: "conflicts.revertInProgress",
      hint: "conflicts.revertHint",
      actions: [{ label: "conflicts.abortRevert", run: p.onAbortRevert }],
    });
  }
  if (strips.length === 0 && s.is_detached_head) {
    strips.push({
      key: "detached", color: "#f59e0b", icon: <AlertTriangle size={16} />, title: "conflicts.detachedHead",
      hint: "conflicts.detachedHeadHint", actions: [],
    });
  }
  return strips;
}

export function OperationBanner(props: OperationBannerProps) {
  const { t } = useTranslation();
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
            <div className="text-sm font-medium" style={{ color: strip.color }}>{t(strip.title)}</div>
            <div className="text-xs text-text-muted">{t(strip.hint)}</div>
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
                {t(action.label)}
              </button>
            ))}
        </div>
      ))}
    </div>
  );
}
