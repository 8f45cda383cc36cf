// The strip that shows a command talking to a remote (under the toolbar for
// fetch, pull, push and the like; in the Git LFS dialogs for the LFS server):
// what runs, git's latest progress line, and Cancel. Everything else in the
// window stays usable meanwhile.
import { LoaderCircle, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { NetworkOperation } from "../../git/repoTypes";

const RUNNING_KEY: Record<NetworkOperation["kind"], string> = {
  fetch: "toolbar.fetching",
  pull: "toolbar.pulling",
  push: "toolbar.pushing",
  pushTag: "toolbar.pushingTag",
  deleteRemote: "toolbar.deletingOnRemote",
  submodule: "toolbar.updatingSubmodule",
  lfsLocks: "lfsLocks.reading",
  lfsLock: "lfsLocks.locking",
  lfsUnlock: "lfsLocks.unlocking",
  lfsPull: "lfsLocks.pulling",
};

export function NetworkProgress({ operation, onCancel }: { operation: NetworkOperation; onCancel: () => void }) {
  const { t } = useTranslation();
  return (
    <div
      role="status"
      data-testid="network-progress"
      data-kind={operation.kind}
      className="flex shrink-0 items-center gap-2 border-b border-border bg-accent/10 px-3 py-1 text-xs text-text"
    >
      <LoaderCircle size={12} className="shrink-0 animate-spin text-accent" />
      <span className="shrink-0 font-medium">{t(RUNNING_KEY[operation.kind])}</span>
      <span className="min-w-0 flex-1 truncate font-mono text-text-muted" data-testid="network-progress-line">
        {operation.progress ?? ""}
      </span>
      <button
        type="button"
        data-testid="network-cancel"
        onClick={onCancel}
        className="flex shrink-0 items-center gap-1 rounded px-2 py-0.5 text-text-muted hover:bg-panel-hover hover:text-text"
      >
        <X size={12} />
        {t("toolbar.cancel")}
      </button>
    </div>
  );
}
