// The main panel's stash dialog: a message, the include-untracked check box
// and the failure of the last try. Its state lives in `useStashDialog`, so
// closing the dialog keeps the typed message for the next opening.
import { takeShownFailure } from "../git/failureShownHere";
import { Archive, LoaderCircle } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../controls/errorText";
import { shownFailure, wholeFailureText } from "../git-ops/shownFailure";
import { useModalLayer } from "../controls/modalLayers";
import { holdDialogFocus } from "../controls/dialogFocus";

export interface StashDialogState {
  isOpen: boolean;
  message: string;
  includeUntracked: boolean;
  error: string | null;
  stashing: boolean;
  /** Opening from the toolbar forgets the last failure but keeps the message and the check box. */
  open(): void;
  close(): void;
  setMessage(text: string): void;
  setIncludeUntracked(value: boolean): void;
  submit(): Promise<void>;
}

export type StashAction = (message: string | undefined, includeUntracked: boolean) => Promise<void>;

export function useStashDialog(stash: StashAction): StashDialogState {
  const { t } = useTranslation();
  const [isOpen, setOpen] = useState(false);
  const [message, setMessage] = useState("");
  const [includeUntracked, setIncludeUntracked] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [stashing, setStashing] = useState(false);

  const submit = useCallback(async () => {
    setStashing(true);
    setError(null);
    try {
      const trimmed = message.trim();
      await stash(trimmed === "" ? undefined : trimmed, includeUntracked);
      setOpen(false);
      setMessage("");
    } catch (failure) {
      setError(wholeFailureText(shownFailure(errorText(failure, t("localChanges.failedToStash")), t)));
      takeShownFailure(errorText(failure, ""));
    } finally {
      setStashing(false);
    }
  }, [message, includeUntracked, stash, t]);

  return {
    isOpen,
    message,
    includeUntracked,
    error,
    stashing,
    open: () => {
      setError(null);
      setOpen(true);
    },
    close: () => setOpen(false),
    setMessage,
    setIncludeUntracked,
    submit,
  };
}

export function StashDialog({ state }: { state: StashDialogState }) {
  const { t } = useTranslation();
  const field = useRef<HTMLInputElement>(null);
  useModalLayer(state.isOpen, () => {
    if (!state.stashing) state.close();
  });
  useEffect(() => {
    if (state.isOpen) field.current?.focus();
  }, [state.isOpen]);
  if (!state.isOpen) return null;
  const busy = state.stashing;
  return (
    <div className="fixed inset-0 z-50 flex animate-fade-in items-center justify-center bg-black/60">
      <div
        ref={holdDialogFocus}
        role="dialog"
        aria-modal="true"
        aria-label={t("localChanges.stashTitle")}
        data-testid="stash-dialog"
        className="w-full max-w-sm rounded-lg border border-border bg-panel p-5 shadow-modal"
      >
        <div className="mb-4 flex items-center gap-3">
          <div className="rounded-md bg-accent/15 p-2 text-accent">
            <Archive size={18} />
          </div>
          <h2 className="text-base font-semibold text-text">{t("localChanges.stashTitle")}</h2>
        </div>
        <input
          ref={field}
          className="input w-full"
          value={state.message}
          disabled={busy}
          placeholder={t("localChanges.stashMessagePlaceholder")}
          onChange={(event) => state.setMessage(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              if (!busy) void state.submit();
            }
          }}
        />
        <label className="mt-3 flex items-center gap-2 text-sm text-text-muted">
          <input
            type="checkbox"
            checked={state.includeUntracked}
            disabled={busy}
            onChange={(event) => state.setIncludeUntracked(event.target.checked)}
          />
          {t("localChanges.stashIncludeUntracked")}
        </label>
        {state.error && (
          <div
            role="alert"
            className="mt-3 whitespace-pre-wrap rounded border border-error/40 bg-error/10 px-3 py-2 text-xs text-error"
          >
            {state.error}
          </div>
        )}
        <div className="mt-5 flex flex-wrap justify-end gap-2">
          <button
            type="button"
            disabled={busy}
            onClick={state.close}
            className="btn btn-md btn-ghost shrink-0 whitespace-nowrap"
          >
            {t("dialogs.cancel")}
          </button>
          <button
            type="button"
            disabled={busy}
            onClick={() => void state.submit()}
            className="btn btn-md btn-primary shrink-0 whitespace-nowrap"
          >
            {busy && <LoaderCircle size={14} className="animate-spin" />}
            {t("toolbar.stash")}
          </button>
        </div>
      </div>
    </div>
  );
}
