// After an abort that would have thrown work away: the stash entry the work was
// kept in, by its ref and commit, and the files it holds (a few named, the rest counted).
import { X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useRepoStore } from "../../git/repoStore";
import { showBidiControls } from "../../lib/bidiControls";

const NAMED_AT_MOST = 3;

export function KeptWorkNotice() {
  const { t } = useTranslation();
  const kept = useRepoStore((s) => s.keptWork);
  if (!kept) return null;
  const named = kept.files.slice(0, NAMED_AT_MOST).join(", ");
  const more = kept.files.length - NAMED_AT_MOST;
  const files = more > 0 ? t("conflicts.keptWorkMore", { files: named, count: more }) : named;
  const text = t("conflicts.keptWorkBeforeAbort", { ref: kept.ref, hash: kept.hash.slice(0, 7), files });
  return (
    <div className="flex items-center gap-1 border-b border-border bg-panel px-3 py-1.5 text-xs" data-testid="kept-work-notice">
      <span className="min-w-0 flex-1 break-words" title={`${kept.hash}\n${kept.files.join("\n")}`}>
        {showBidiControls(text)}
      </span>
      <button
        type="button"
        className="btn btn-sm"
        title={t("sidebar.dismiss")}
        aria-label={t("sidebar.dismiss")}
        onClick={() => useRepoStore.getState().dismissKeptWork()}
      >
        <X size={12} />
      </button>
    </div>
  );
}
