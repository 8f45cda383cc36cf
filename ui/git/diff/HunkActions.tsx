// The stage, discard and unstage buttons at the end of a hunk's header.
import type { DiffHunk } from "../types";
import { formatHunkHeader } from "./hunkHeader";
import type { StagingActions } from "./stagingActions";

export interface HunkActionsProps {
  stagingActions: StagingActions;
  hunkIndex: number;
  header: string;
}

const button = "rounded px-2 py-0.5 text-[11px] font-medium hover:bg-panel-hover";

export function HunkActions({ stagingActions, hunkIndex, header }: HunkActionsProps) {
  const run = (action?: (index: number, header: string) => void) => (e: React.MouseEvent) => {
    e.stopPropagation();
    action?.(hunkIndex, header);
  };
  return (
    <span className="ms-auto flex gap-1 opacity-0 transition-opacity group-hover:opacity-100" onClick={(e) => e.stopPropagation()}>
      {stagingActions.mode === "unstaged" ? (
        <>
          {stagingActions.onStage && (
            <button type="button" className={`${button} text-success`} title="Stage this hunk" onClick={run(stagingActions.onStage)}>
              Stage hunk
            </button>
          )}
          {stagingActions.onDiscard && (
            <button type="button" className={`${button} text-error`} title="Discard this hunk (cannot be undone)" onClick={run(stagingActions.onDiscard)}>
              Discard
            </button>
          )}
        </>
      ) : (
        stagingActions.onUnstage && (
          <button type="button" className={`${button} text-text`} title="Unstage this hunk" onClick={run(stagingActions.onUnstage)}>
            Unstage hunk
          </button>
        )
      )}
    </span>
  );
}

export function hunkActionHeader(hunk: DiffHunk): string {
  return formatHunkHeader(hunk);
}
