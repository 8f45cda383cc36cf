// The dialogs of the history's context menu: cherry-pick, revert, reset,
// checkout, new branch and new tag at a commit.
import { takeShownFailure } from "../failureShownHere";
import { AlertTriangle, Loader2 } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useModalLayer } from "../../controls/modalLayers";
import { sanitizeRefName, validateRefName } from "../refNames";
import { errorText } from "../../controls/errorText";
import { useRepoStore } from "../repoStore";
import type { HistoryCommit } from "../repoTypes";
import { escapeBidiControls, showBidiControls } from "../../lib/bidiControls";
import { holdDialogFocus } from "../../controls/dialogFocus";
import { KeptList } from "../KeptInTheWay";
import { useHardResetWouldDelete } from "../untrackedInTheWay";

export type ResetMode = "soft" | "mixed" | "hard";

export type CommitDialog =
  | { kind: "cherryPick" | "revert" | "checkout" | "branch" | "tag"; commit: HistoryCommit }
  | { kind: "reset"; commit: HistoryCommit; mode: ResetMode };

function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

function Frame({ title, children, dataKind }: { title: ReactNode; children: ReactNode; dataKind: string }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/60" data-commit-dialog={dataKind}>
      <div ref={holdDialogFocus} role="dialog" aria-modal className="w-[440px] max-w-[90vw] rounded-lg border border-border bg-panel p-5 shadow-modal">
        <h2 className="mb-3 text-base font-semibold text-text">{title}</h2>
        {children}
      </div>
    </div>
  );
}

const buttonBase = "inline-flex shrink-0 items-center whitespace-nowrap gap-1.5 rounded px-3 py-1.5 text-sm disabled:cursor-not-allowed disabled:opacity-50";

function Buttons({ onCancel, onConfirm, label, busy, disabled, danger }: { onCancel: () => void; onConfirm: () => void; label: string; busy: boolean; disabled?: boolean; danger?: boolean }) {
  const { t } = useTranslation();
  return (
    <div className="mt-4 flex flex-wrap justify-end gap-2">
      <button type="button" className={`${buttonBase} bg-panel-hover text-text hover:bg-panel-active`} disabled={busy} onClick={onCancel}>
        {t("dialogs.cancel")}
      </button>
      <button
        type="button"
        className={`${buttonBase} text-white ${danger ? "bg-error hover:bg-error/80" : "bg-accent hover:bg-accent-hover"}`}
        disabled={busy || disabled}
        onClick={onConfirm}
        data-confirm
      >
        {busy && <Loader2 size={14} className="animate-spin" />}
        {label}
      </button>
    </div>
  );
}

const ErrorBox = ({ text }: { text: string | null }) =>
  text ? <div className="mt-3 whitespace-pre-wrap rounded border border-error/40 bg-error/10 p-2 text-xs text-error" role="alert">{text}</div> : null;

const Subject = ({ commit }: { commit: HistoryCommit }) => <p className="mt-1 truncate text-sm italic text-text-muted">"{showBidiControls(commit.message)}"</p>;

const inputClass = "w-full rounded border border-border bg-background px-2 py-1.5 text-sm text-text outline-none focus:border-accent";

export function CommitDialogs({ dialog, onClose }: { dialog: CommitDialog; onClose: () => void }) {
  const { t } = useTranslation();
  const store = useRepoStore;
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [typed, setTyped] = useState("");
  const [name, setName] = useState("");
  const [message, setMessage] = useState("");
  const { commit } = dialog;
  const repoPath = useRepoStore((s) => s.currentRepo?.path ?? null);
  const wouldDelete = useHardResetWouldDelete(repoPath, dialog.kind === "reset" && dialog.mode === "hard" ? commit.hash : null);
  const isMerge = commit.parents.length > 1;
  const mainline = isMerge ? 1 : undefined;

  const cancel = () => {
    setError(null);
    setTyped("");
    onClose();
  };
  useModalLayer(true, () => {
    if (!busy) cancel();
  });

  /** Runs the operation; closes on success (and on a conflict when asked), otherwise shows the failure. */
  const run = async (operation: () => Promise<void>, closeOnConflict: boolean, fallback?: string) => {
    setBusy(true);
    setError(null);
    try {
      await operation();
      setTyped("");
      onClose();
    } catch (failure) {
      const text = fallback ? errorText(failure, fallback) : failureText(failure);
      if (closeOnConflict && text.includes("CONFLICT")) onClose();
      else {
        setError(text);
        takeShownFailure(errorText(failure, ""));
      }
    } finally {
      setBusy(false);
    }
  };

  const mergeNote = isMerge && <p className="mt-2 text-xs text-warning">{t("dialogs.mergeCommitMainlineNote")}</p>;

  switch (dialog.kind) {
    case "cherryPick":
      return (
        <Frame title={t("dialogs.cherryPickTitle")} dataKind="cherryPick">
          <p className="text-sm text-text">{t("dialogs.cherryPickMessage", { hash: commit.shortHash })}</p>
          <Subject commit={commit} />
          {mergeNote}
          <ErrorBox text={error} />
          <Buttons busy={busy} onCancel={cancel} label={t("contextMenu.cherryPick").replace("...", "")} onConfirm={() => run(() => store.getState().cherryPick(commit.hash, mainline), true)} />
        </Frame>
      );
    case "revert":
      return (
        <Frame title={t("dialogs.revertTitle")} dataKind="revert">
          <p className="text-sm text-text">{t("dialogs.revertMessage", { hash: commit.shortHash, message: escapeBidiControls(commit.message) })}</p>
          <Subject commit={commit} />
          {mergeNote}
          <ErrorBox text={error} />
          <Buttons busy={busy} onCancel={cancel} label={t("dialogs.revert")} onConfirm={() => run(() => store.getState().revertCommit(commit.hash, mainline), true)} />
        </Frame>
      );
    case "checkout":
      return (
        <Frame title={t("dialogs.checkoutCommitTitle")} dataKind="checkout">
          <p className="text-sm text-text">{t("dialogs.checkoutCommitMessage", { hash: commit.shortHash })}</p>
          <Subject commit={commit} />
          <div className="mt-3 flex gap-2 rounded border border-warning/40 bg-warning/10 p-2 text-xs text-warning">
            <AlertTriangle size={14} className="shrink-0" />
            {t("dialogs.detachedHeadWarning")}
          </div>
          <ErrorBox text={error} />
          <Buttons busy={busy} onCancel={cancel} label={t("dialogs.checkout")} onConfirm={() => run(() => store.getState().checkoutCommit(commit.hash), false)} />
        </Frame>
      );
    case "reset": {
      const hard = dialog.mode === "hard";
      const description = dialog.mode === "soft" ? t("dialogs.resetSoftDesc") : dialog.mode === "mixed" ? t("dialogs.resetMixedDesc") : null;
      return (
        <Frame title={`${t("dialogs.resetTitle")} (${dialog.mode})`} dataKind="reset">
          <p className="text-sm text-text">{t("dialogs.resetToCommit", { hash: commit.shortHash })}</p>
          <Subject commit={commit} />
          {description && <p className="mt-2 text-xs text-text-muted">{description}</p>}
          {hard && (
            <>
              <p className="mt-2 text-xs text-error">{t("dialogs.resetHardWarning")}</p>
              {wouldDelete !== null && wouldDelete.length > 0 && (
                <div className="mt-2 text-xs" data-testid="reset-would-delete">
                  <p className="mb-1 text-error">{t("dialogs.resetKeepsInTheWay")}</p>
                  <KeptList found={wouldDelete} />
                </div>
              )}
              <label className="mt-3 block text-xs text-text-muted">
                {t("dialogs.resetHardConfirm")}
                <input autoFocus className={`${inputClass} mt-1`} placeholder="reset" value={typed} onChange={(e) => setTyped(e.target.value)} />
              </label>
            </>
          )}
          <ErrorBox text={error} />
          <Buttons
            busy={busy}
            danger={hard}
            disabled={hard && (typed.toLowerCase() !== "reset" || wouldDelete === null || wouldDelete.length > 0)}
            onCancel={cancel}
            label={t("dialogs.reset")}
            onConfirm={() => run(() => store.getState().resetToCommit(commit.hash, dialog.mode), false)}
          />
        </Frame>
      );
    }
    case "branch":
    case "tag": {
      const isTag = dialog.kind === "tag";
      const trimmed = name.trim();
      const problem = trimmed === "" ? undefined : validateRefName(trimmed);
      const canCreate = trimmed !== "" && !problem && !busy;
      const create = () => {
        if (!canCreate) return;
        if (isTag) {
          const note = message.trim();
          void run(() => store.getState().createTag(trimmed, commit.hash, note === "" ? undefined : note), false, t("dialogs.failedToCreateTag"));
        } else void run(() => store.getState().createBranch(trimmed, commit.hash), false);
      };
      return (
        <Frame title={isTag ? t("contextMenu.newTag") : t("contextMenu.newBranchFromHere")} dataKind={dialog.kind}>
          <p className="mb-3 truncate text-xs text-text-muted">
            {isTag ? "At " : "From "}
            <span className="font-mono">{commit.shortHash}</span>: {showBidiControls(commit.message.slice(0, 40))}
          </p>
          <input
            autoFocus
            className={inputClass}
            placeholder={isTag ? "Tag name (e.g., v1.0.0)" : "feature/my-branch"}
            value={name}
            onChange={(e) => setName(sanitizeRefName(e.target.value))}
            onKeyDown={(e) => {
              if (!isTag && e.key === "Enter") create();
            }}
            data-ref-name-input
          />
          {problem && <p className="mt-1 text-xs text-warning">{problem}</p>}
          {isTag && (
            <textarea
              rows={2}
              className={`${inputClass} mt-2 resize-none`}
              placeholder={t("dialogs.createTagAnnotatedMessagePlaceholder")}
              value={message}
              onChange={(e) => setMessage(e.target.value)}
              data-tag-message-input
            />
          )}
          <ErrorBox text={error} />
          <Buttons busy={busy} disabled={!canCreate} onCancel={cancel} label={isTag ? t("dialogs.createTag") : t("dialogs.create")} onConfirm={create} />
        </Frame>
      );
    }
  }
}
