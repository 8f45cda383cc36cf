// The Git LFS locks of the open repository: search, lock by path, unlock
// one's own locks and force-unlock others' after a confirmation.
import { Download, Loader2, Lock, LockOpen, RefreshCw, Search, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useModalLayer } from "../../controls/modalLayers";
import { useRepoStore } from "../../git/repoStore";
import type { LfsLock } from "../../git/types";
import { LfsServerProgress, useLfsServerOperations } from "./LfsServerProgress";
import { failureMessage } from "./LfsSettingsPage";
import { lockDateText } from "./lockDate";
import { escapeBidiControls, showBidiControls } from "../../lib/bidiControls";
import { holdDialogFocus } from "../../controls/dialogFocus";

export interface LfsLocksDialogProps {
  isOpen: boolean;
  onClose: () => void;
}

/** The locks whose path or owner holds the search text, in any case; all of them for a blank search. */
export function filterLocks(locks: LfsLock[], search: string): LfsLock[] {
  const wanted = search.trim().toLowerCase();
  if (wanted === "") return locks;
  return locks.filter((l) => l.path.toLowerCase().includes(wanted) || (l.owner ?? "").toLowerCase().includes(wanted));
}

export function LfsLocksDialog({ isOpen, onClose }: LfsLocksDialogProps) {
  return isOpen ? <LocksPanel onClose={onClose} /> : null;
}

function LocksPanel({ onClose }: { onClose: () => void }) {
  const { t, i18n } = useTranslation();
  const locks = useRepoStore((s) => s.lfsLocks);
  const [search, setSearch] = useState("");
  const [lockPath, setLockPath] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [confirmTarget, setConfirmTarget] = useState<LfsLock | null>(null);
  // Each kind of call to the LFS server is busy on its own; the rest of the window stays usable meanwhile.
  const running = useLfsServerOperations();
  const busy = running.lfsLock !== undefined || running.lfsUnlock !== undefined;
  const readError = useRepoStore((s) => s.lfsLocksError);
  const shown = filterLocks(locks, search);
  useModalLayer(true, onClose);
  useModalLayer(confirmTarget !== null, () => {
    if (!busy) setConfirmTarget(null);
  });

  const action = async (run: () => Promise<unknown>) => {
    setError(null);
    try {
      await run();
      return true;
    } catch (failure) {
      setError(failureMessage(failure));
      return false;
    }
  };
  const lock = async () => {
    const path = lockPath.trim();
    if (path === "") return;
    if (await action(() => useRepoStore.getState().lockLfsFile(path))) setLockPath("");
  };
  const refresh = () => {
    setError(null);
    return useRepoStore.getState().fetchLfsLocks();
  };
  // The server is asked for the locks when the user opens this view.
  useEffect(() => {
    void refresh();
  }, []);
  const pull = () => void action(() => useRepoStore.getState().pullLfsFiles());
  const forceUnlock = async (target: LfsLock) => {
    await action(() => useRepoStore.getState().unlockLfsFile(target.path, true));
    setConfirmTarget(null);
  };
  const date = (text: string) => lockDateText(text, i18n.language);

  return (
    <div className="animate-in fixed inset-0 z-50 flex items-center justify-center">
      <div className="absolute inset-0 bg-black/60" onClick={onClose} data-testid="locks-backdrop" />
      <div ref={holdDialogFocus} role="dialog" aria-modal="true" aria-label={t("lfsLocks.title")} className="relative flex max-h-[80vh] w-full max-w-2xl flex-col rounded-lg border border-border bg-panel shadow-modal" data-testid="lfs-locks-dialog">
        <div className="flex items-center gap-2 border-b border-border px-4 py-3">
          <Lock size={16} className="text-accent" />
          <h2 className="text-base font-semibold text-text">{t("lfsLocks.title")}</h2>
          <span className="text-xs text-text-muted">{t("lfsLocks.count", { count: locks.length })}</span>
          <button type="button" title={t("lfsLocks.refresh")} aria-label={t("lfsLocks.refresh")} className="ms-auto rounded p-1 text-text-muted hover:bg-panel-hover hover:text-text" disabled={running.lfsLocks !== undefined} onClick={() => void refresh()}>
            <RefreshCw size={14} className={running.lfsLocks ? "animate-spin" : ""} />
          </button>
          <button type="button" aria-label={t("dialogs.cancel")} className="rounded p-1 text-text-muted hover:bg-panel-hover hover:text-text" onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <div className="flex flex-col gap-2 border-b border-border px-4 py-3">
          <div className="relative">
            <Search size={14} className="absolute start-3 top-1/2 -translate-y-1/2 text-text-muted" />
            <input className="input ps-9 text-sm" placeholder={t("lfsLocks.searchPlaceholder")} value={search} onChange={(e) => setSearch(e.target.value)} data-testid="locks-search" />
          </div>
          <div className="flex gap-2">
            <input
              className="input font-mono text-sm"
              placeholder={t("lfsLocks.lockPathPlaceholder")}
              value={lockPath}
              disabled={busy}
              onChange={(e) => setLockPath(e.target.value)}
              onKeyDown={(e) => e.key === "Enter" && void lock()}
              data-testid="locks-path"
            />
            <button type="button" className="btn btn-sm btn-primary shrink-0 disabled:opacity-50" disabled={busy || lockPath.trim() === ""} onClick={() => void lock()}>
              {running.lfsLock ? <Loader2 size={14} className="animate-spin" /> : <Lock size={14} />}
              {t("lfsLocks.lock")}
            </button>
          </div>
        </div>
        <LfsServerProgress />
        {(error ?? readError) && (
          <div className="mx-4 mt-3 whitespace-pre-wrap rounded-md bg-error/10 px-3 py-2 text-xs text-error" role="alert" data-testid="locks-error">
            {error ?? readError}
          </div>
        )}
        <div className="min-h-[140px] flex-1 overflow-y-auto px-2 py-2" data-testid="locks-list">
          {locks.length === 0 ? (
            <div className="flex h-full min-h-[120px] flex-col items-center justify-center gap-2 text-text-muted">
              <Lock size={28} className="opacity-40" />
              <p className="text-sm">{t("lfsLocks.empty")}</p>
            </div>
          ) : shown.length === 0 ? (
            <p className="p-4 text-center text-sm text-text-muted">{t("lfsLocks.noMatch")}</p>
          ) : (
            shown.map((l) => {
              const slash = l.path.lastIndexOf("/") + 1;
              return (
                <div key={l.id} className="group flex items-center gap-3 rounded px-2 py-1.5 hover:bg-panel-hover" title={escapeBidiControls(l.path)} data-lock-row={l.path}>
                  <Lock size={14} className={l.is_mine ? "text-accent" : "text-warning opacity-70"} />
                  <div className="min-w-0 flex-1">
                    <div className="truncate font-mono text-sm">
                      <span className="text-text-muted">{showBidiControls(l.path.slice(0, slash))}</span>
                      <span className="text-text">{showBidiControls(l.path.slice(slash))}</span>
                    </div>
                    <div className="truncate text-xs text-text-muted">
                      {l.is_mine ? t("lfsLocks.you") : showBidiControls(l.owner ?? "?")}
                      {l.locked_at && ` • ${date(l.locked_at)}`}
                    </div>
                  </div>
                  <button
                    type="button"
                    className={`btn btn-xs invisible text-text-muted disabled:opacity-50 group-hover:visible ${l.is_mine ? "hover:text-accent" : "hover:text-error"}`}
                    disabled={busy}
                    onClick={() => (l.is_mine ? void action(() => useRepoStore.getState().unlockLfsFile(l.path, false)) : setConfirmTarget(l))}
                  >
                    <LockOpen size={13} />
                    <span className="hidden sm:inline">{l.is_mine ? t("lfsLocks.unlock") : t("lfsLocks.forceUnlock")}</span>
                  </button>
                </div>
              );
            })
          )}
        </div>
        <div className="flex items-center gap-3 border-t border-border px-4 py-3">
          <p className="flex-1 text-xs text-text-muted">{t("lfsLocks.patternsHint")}</p>
          <button type="button" className="btn btn-sm btn-secondary disabled:opacity-50" disabled={running.lfsPull !== undefined} onClick={pull}>
            {running.lfsPull ? <Loader2 size={14} className="animate-spin" /> : <Download size={14} />}
            {t("lfsLocks.fetch")}
          </button>
        </div>
        {confirmTarget && (
          <div className="absolute inset-0 z-10 flex items-center justify-center rounded-lg bg-black/70">
            <div ref={holdDialogFocus} role="alertdialog" className="w-full max-w-sm rounded-lg border border-border bg-panel p-5 shadow-modal">
              <div className="mb-3 flex items-center gap-2">
                <LockOpen size={18} className="text-error" />
                <h3 className="text-sm font-semibold text-text">{t("dialogs.forceUnlockTitle")}</h3>
              </div>
              <p className="text-sm text-text-muted">{t("dialogs.forceUnlockMessage", { owner: escapeBidiControls(confirmTarget.owner ?? "?") })}</p>
              <div className="mt-2 break-all rounded border border-border bg-background px-2 py-1 font-mono text-xs">{confirmTarget.path}</div>
              <div className="mt-4 flex flex-wrap justify-end gap-2">
                <button type="button" className="btn btn-sm btn-ghost shrink-0 whitespace-nowrap disabled:opacity-50" disabled={busy} onClick={() => setConfirmTarget(null)}>
                  {t("dialogs.cancel")}
                </button>
                <button type="button" className="btn btn-sm shrink-0 whitespace-nowrap bg-error text-white hover:bg-error/80 disabled:opacity-50" disabled={busy} onClick={() => void forceUnlock(confirmTarget)}>
                  {busy && <Loader2 size={14} className="animate-spin" />}
                  {t("dialogs.forceUnlock")}
                </button>
              </div>
            </div>
          </div>
        )}
      </div>
    </div>
  );
}
