// The working-tree panel's error strip: the store's failure until it is
// dismissed or replaced, with git's text behind a disclosure when the failure
// was worded for the user.
import { X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { shownFailure } from "../shownFailure";
import { useRepoStore } from "../../git/repoStore";

export function ErrorStrip({ error, onDismiss }: { error: string; onDismiss: () => void }) {
  const { t } = useTranslation();
  const state = useRepoStore((s) => s.repoOperationState);
  const failure = shownFailure(error, t, state);
  return (
    <div className="flex items-start gap-2 border-b border-error/30 bg-error/10 px-4 py-2 text-xs text-error" role="alert" data-testid="local-error">
      <div className="min-w-0 flex-1">
        <p className="whitespace-pre-wrap break-words" data-testid="local-error-summary">{failure.summary}</p>
        {failure.details && (
          <details className="mt-1 text-text-muted" data-testid="local-error-details">
            <summary className="cursor-pointer select-none">{t("localChanges.gitMessage")}</summary>
            <pre className="mt-1 max-h-40 overflow-auto whitespace-pre-wrap break-words font-mono text-[11px]">{failure.details}</pre>
          </details>
        )}
      </div>
      <button type="button" title={t("localChanges.dismissError")} aria-label={t("localChanges.dismissError")} onClick={onDismiss}>
        <X size={14} />
      </button>
    </div>
  );
}
