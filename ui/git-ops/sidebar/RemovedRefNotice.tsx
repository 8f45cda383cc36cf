// After a branch or tag is deleted, a stash entry dropped or HEAD reset: the commit git
// names afterwards ("Deleted branch x (was e5a9d03)"), with Undo while it is shown.
import { Undo2, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useRepoStore } from "../../git/repoStore";
import { showBidiControls } from "../../lib/bidiControls";

export function RemovedRefNotice() {
  const { t } = useTranslation();
  const removed = useRepoStore((s) => s.removedRef);
  const isLoading = useRepoStore((s) => s.isLoading);
  if (!removed) return null;
  const hash = removed.hash.slice(0, 7);
  const text =
    removed.kind === "branch"
      ? t("sidebar.deletedBranchWas", { branch: removed.name, hash })
      : removed.kind === "remoteBranch"
        ? t("sidebar.deletedRemoteBranchWas", { branch: `${removed.remote}/${removed.name}`, hash })
        : removed.kind === "tag"
        ? t("sidebar.deletedTagWas", { tag: removed.name, hash })
        : removed.kind === "reset"
          ? t("sidebar.resetWas", { hash })
          : t("sidebar.droppedStashWas", { message: removed.name, hash });
  return (
    <div className="mt-1 flex items-center gap-1 rounded border border-border bg-panel px-2 py-1 text-xs" data-testid="removed-ref-notice">
      <span className="min-w-0 flex-1 break-words" title={`${text}\n${removed.hash}`}>
        {showBidiControls(text)}
      </span>
      <button
        type="button"
        className="btn btn-sm flex items-center gap-1"
        disabled={isLoading}
        onClick={() => void useRepoStore.getState().undoRemovedRef()}
        data-testid="removed-ref-undo"
      >
        <Undo2 size={12} />
        {t("sidebar.undo")}
      </button>
      <button
        type="button"
        className="btn btn-sm"
        title={t("sidebar.dismiss")}
        aria-label={t("sidebar.dismiss")}
        onClick={() => useRepoStore.getState().dismissRemovedRef()}
      >
        <X size={12} />
      </button>
    </div>
  );
}
