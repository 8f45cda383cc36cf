// The "lfs" page of the settings dialog: Git LFS's version, the tracked
// patterns with add and remove, and a fetch of objects not yet downloaded.
import { Download, HardDrive, Loader2, Plus, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import * as git from "../../git/gitApi";
import { useRepoStore } from "../../git/repoStore";
import { LfsServerProgress, useLfsServerOperations } from "./LfsServerProgress";

export const failureMessage = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

export function LfsSettingsPage() {
  const { t } = useTranslation();
  const repoPath = useRepoStore((s) => s.currentRepo?.path ?? null);
  const lfsStatus = useRepoStore((s) => s.lfsStatus);
  const [patterns, setPatterns] = useState<string[]>([]);
  const [input, setInput] = useState("");
  const [loading, setLoading] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [pulling, setPulling] = useState(false);
  const serverBusy = useLfsServerOperations().lfsPull !== undefined;
  const [pullNote, setPullNote] = useState<string | null>(null);

  const readPatterns = async (path: string | null, live: () => boolean = () => true) => {
    if (!path) {
      setPatterns([]);
      return;
    }
    setLoading(true);
    setError(null);
    try {
      const list = await git.apiLfsTrackPatterns(path);
      if (live()) setPatterns(list);
    } catch (failure) {
      if (live()) {
        setError(failureMessage(failure));
        setPatterns([]);
      }
    } finally {
      if (live()) setLoading(false);
    }
  };

  useEffect(() => {
    let live = true;
    void readPatterns(repoPath, () => live);
    return () => {
      live = false;
    };
  }, [repoPath]);

  const change = async (run: (path: string) => Promise<unknown>, after?: () => void) => {
    if (!repoPath) return;
    setBusy(true);
    setError(null);
    try {
      await run(repoPath);
      after?.();
      await readPatterns(repoPath);
      await useRepoStore.getState().fetchLfsStatus();
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      setBusy(false);
    }
  };
  const track = () => {
    const pattern = input.trim();
    if (pattern === "" || !repoPath) return;
    void change((p) => git.apiLfsTrack(p, pattern), () => setInput(""));
  };
  const pull = async () => {
    if (!repoPath) return;
    setPulling(true);
    setPullNote(null);
    setError(null);
    try {
      await useRepoStore.getState().pullLfsFiles();
      setPullNote(t("lfs.pullDone"));
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      setPulling(false);
    }
  };

  if (!repoPath) return <p className="text-sm text-text-muted">{t("lfs.openRepoFirst")}</p>;
  if (lfsStatus && !lfsStatus.installed) {
    return (
      <div className="card flex items-start gap-3 p-4" data-testid="lfs-not-installed">
        <HardDrive size={20} className="text-text-muted" />
        <div>
          <h3 className="text-sm font-semibold text-text">{t("lfs.title")}</h3>
          <p className="text-sm text-text-muted">{t("lfs.notInstalled")}</p>
        </div>
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-4" data-testid="lfs-settings">
      <div>
        <h3 className="flex items-center gap-2 text-base font-semibold text-text">
          <HardDrive size={18} />
          {t("lfs.title")}
        </h3>
        <p className="mt-1 text-sm text-text-muted">{t("lfs.description")}</p>
        {lfsStatus?.version && <p className="mt-1 font-mono text-xs text-text-muted">{lfsStatus.version}</p>}
      </div>
      {error && <div className="whitespace-pre-wrap rounded-md bg-error/10 px-3 py-2 text-xs text-error" role="alert">{error}</div>}
      <div className="card flex flex-col gap-3 p-4">
        <h4 className="text-sm font-semibold text-text">{t("lfs.trackPatterns")}</h4>
        <div className="flex gap-2">
          <input
            className="input font-mono text-sm"
            placeholder={t("lfs.patternPlaceholder")}
            value={input}
            disabled={busy}
            onChange={(e) => setInput(e.target.value)}
            onKeyDown={(e) => e.key === "Enter" && track()}
            data-testid="lfs-pattern-input"
          />
          <button type="button" className="btn btn-sm btn-primary shrink-0 disabled:opacity-50" disabled={busy || input.trim() === ""} onClick={track}>
            {busy ? <Loader2 size={14} className="animate-spin" /> : <Plus size={14} />}
            {t("lfs.addPattern")}
          </button>
        </div>
        {loading ? (
          <p className="flex items-center gap-2 text-xs text-text-muted">
            <Loader2 size={12} className="animate-spin" />
            {t("lfs.loading")}
          </p>
        ) : patterns.length === 0 ? (
          <p className="text-xs italic text-text-muted">{t("lfs.noPatterns")}</p>
        ) : (
          <ul className="flex flex-col" data-testid="lfs-patterns">
            {patterns.map((pattern) => (
              <li key={pattern} className="group flex items-center rounded px-2 py-1 font-mono text-sm text-text hover:bg-panel-hover">
                <span className="flex-1">{pattern}</span>
                <button
                  type="button"
                  title={t("lfs.untrack")}
                  aria-label={t("lfs.untrack")}
                  className="invisible text-text-muted hover:text-error disabled:opacity-50 group-hover:visible"
                  disabled={busy}
                  onClick={() => void change((p) => git.apiLfsUntrack(p, pattern))}
                >
                  <X size={14} />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
      <div className="card flex flex-col gap-2 p-4">
        <h4 className="text-sm font-semibold text-text">{t("lfs.fetchTitle")}</h4>
        <p className="text-xs text-text-muted">{t("lfs.fetchDescription")}</p>
        <div className="flex items-center gap-3">
          <button type="button" className="btn btn-sm btn-secondary disabled:opacity-50" disabled={pulling || serverBusy} onClick={() => void pull()}>
            {pulling ? <Loader2 size={14} className="animate-spin" /> : <Download size={14} />}
            {t("lfs.fetchButton")}
          </button>
          {pullNote && <span className="text-xs text-success">{pullNote}</span>}
        </div>
        <LfsServerProgress />
      </div>
    </div>
  );
}
