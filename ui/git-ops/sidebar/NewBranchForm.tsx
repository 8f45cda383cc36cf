// The inline form at the top of the Branches section that creates a branch
// (optionally from a start point) and checks it out.
import { takeShownFailure } from "../../git/failureShownHere";
import { GitBranch, Loader2, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../../controls/errorText";
import { useRepoStore } from "../../git/repoStore";
import { sanitizeRefName, validateRefName } from "../../git/refNames";
import { shownFailure, wholeFailureText } from "../shownFailure";

export interface NewBranchFormProps {
  startPoint: string | null;
  onClose: () => void;
}

export function NewBranchForm({ startPoint, onClose }: NewBranchFormProps) {
  const { t } = useTranslation();
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const trimmed = name.trim();
  const problem = trimmed === "" ? null : validateRefName(trimmed);
  const canCreate = trimmed !== "" && !problem && !busy;

  const create = async () => {
    if (!canCreate) return;
    setBusy(true);
    setError(null);
    try {
      await useRepoStore.getState().createBranch(trimmed, startPoint ?? undefined);
      onClose();
    } catch (failure) {
      setError(wholeFailureText(shownFailure(errorText(failure, t("dialogs.failedToCreateBranch")), t)));
      takeShownFailure(errorText(failure, ""));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="mx-2 mb-2 flex flex-col gap-2 rounded-md border border-border bg-panel p-2" data-testid="new-branch-form">
      <div className="flex items-center gap-1.5 text-xs font-semibold text-text">
        <GitBranch size={13} />
        <span className="flex-1">{t("sidebar.newBranch")}</span>
        <button type="button" aria-label={t("dialogs.cancel")} className="text-text-muted hover:text-text" onClick={onClose}>
          <X size={13} />
        </button>
      </div>
      {startPoint && <div className="truncate text-[11px] text-text-muted">{t("sidebar.branchFromRef", { ref: startPoint })}</div>}
      <input
        className="input py-1 text-xs"
        autoFocus
        placeholder="feature/my-branch"
        value={name}
        disabled={busy}
        onChange={(e) => setName(sanitizeRefName(e.target.value))}
        onKeyDown={(e) => {
          if (e.key === "Enter") void create();
          if (e.key === "Escape") onClose();
        }}
        data-testid="new-branch-name"
      />
      {problem && <div className="text-[11px] text-warning">{problem}</div>}
      {error && <div className="whitespace-pre-wrap rounded bg-error/10 px-2 py-1 text-[11px] text-error">{error}</div>}
      <div className="flex justify-end gap-1.5">
        <button type="button" className="btn btn-xs btn-ghost" onClick={onClose}>
          {t("dialogs.cancel")}
        </button>
        <button type="button" className="btn btn-xs btn-primary disabled:opacity-50" disabled={!canCreate} onClick={() => void create()}>
          {busy && <Loader2 size={12} className="animate-spin" />}
          {t("dialogs.create")}
        </button>
      </div>
    </div>
  );
}
