// A large modal with the contents of one stash entry, and apply and pop.
import { Archive, Loader2, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useModalLayer } from "../../controls/modalLayers";
import { InlineDiffView } from "../../git/diff/lazyDiffViews";
import { errorText } from "../../controls/errorText";
import { showBidiControls } from "../../lib/bidiControls";
import { apiGetStashDiff } from "../../git/gitApi";
import { useRepoStore } from "../../git/repoStore";
import type { DiffResult } from "../../git/types";
import { holdDialogFocus } from "../../controls/dialogFocus";

export interface StashViewerProps {
  index: number;
  message: string;
  onClose: () => void;
}

export function StashViewer({ index, message, onClose }: StashViewerProps) {
  const { t } = useTranslation();
  const repoPath = useRepoStore((s) => s.currentRepo?.path ?? null);
  const [state, setState] = useState<{ index: number; diff?: DiffResult; error?: string } | null>(null);

  useEffect(() => {
    if (!repoPath) return;
    let live = true;
    setState(null);
    apiGetStashDiff(repoPath, index).then(
      (diff) => live && setState({ index, diff }),
      (failure) => live && setState({ index, error: errorText(failure, t("dialogs.failedToLoadStashDiff")) }),
    );
    return () => {
      live = false;
    };
  }, [repoPath, index, t]);

  useModalLayer(true, onClose);
  const shown = state?.index === index ? state : null;
  const act = (run: (i: number) => Promise<void>) => {
    onClose();
    void run(index);
  };
  return (
    <div className="animate-in fixed inset-0 z-50 flex items-center justify-center bg-black/60">
      <div ref={holdDialogFocus} role="dialog" aria-modal="true" className="flex h-[75vh] w-[80vw] max-w-6xl flex-col rounded-lg border border-border bg-panel shadow-modal" data-testid="stash-viewer">
        <div className="flex items-center gap-2 border-b border-border px-4 py-3">
          <Archive size={16} className="text-accent" />
          <span className="min-w-0 flex-1 truncate font-mono text-sm text-text">
            stash@{"{"}
            {index}
            {"}"}: {showBidiControls(message)}
          </span>
          <button type="button" className="btn btn-xs btn-secondary" onClick={() => act(useRepoStore.getState().applyStash)}>
            {t("contextMenu.applyStash")}
          </button>
          <button type="button" className="btn btn-xs btn-primary" onClick={() => act(useRepoStore.getState().popStash)}>
            {t("contextMenu.popStash")}
          </button>
          <button type="button" aria-label={t("dialogs.cancel")} className="p-1 text-text-muted hover:text-text" onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-auto" dir="ltr">
          {!shown ? (
            <div className="flex h-full items-center justify-center text-text-muted">
              <Loader2 size={20} className="animate-spin" />
            </div>
          ) : shown.error !== undefined ? (
            <div className="p-4 text-sm text-error">{shown.error}</div>
          ) : (
            <InlineDiffView files={shown.diff!.files} />
          )}
        </div>
      </div>
    </div>
  );
}
