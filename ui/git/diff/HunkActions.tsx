// The stage, discard and unstage buttons at the end of a hunk's header.
import type { StagingActions } from "./stagingActions";
import { useTranslation } from "react-i18next";

export interface HunkActionsProps {
  stagingActions: StagingActions;
  hunkIndex: number;
  header: string;
}

const button = "rounded px-2 py-0.5 text-[11px] font-medium hover:bg-panel-hover";

export function HunkActions({ stagingActions, hunkIndex, header }: HunkActionsProps) {
  const { t } = useTranslation();
  const run = (action?: (index: number, header: string) => void) => (e: React.MouseEvent) => {
    e.stopPropagation();
    action?.(hunkIndex, header);
  };
  return (
    <span className="ms-auto flex gap-1 opacity-0 transition-opacity group-hover:opacity-100" onClick={(e) => e.stopPropagation()}>
      {stagingActions.mode === "unstaged" ? (
        <>
          {stagingActions.onStage && (
            <button type="button" className={`${button} text-success`} title={t("diff.stageHunkTitle")} onClick={run(stagingActions.onStage)}>
              {t("diff.stageHunk")}
            </button>
          )}
          {stagingActions.onDiscard && (
            <button type="button" className={`${button} text-error`} title={t("diff.discardHunkTitle")} onClick={run(stagingActions.onDiscard)}>
              {t("diff.discardHunk")}
            </button>
          )}
        </>
      ) : (
        stagingActions.onUnstage && (
          <button type="button" className={`${button} text-text`} title={t("diff.unstageHunkTitle")} onClick={run(stagingActions.onUnstage)}>
            {t("diff.unstageHunk")}
          </button>
        )
      )}
    </span>
  );
}
