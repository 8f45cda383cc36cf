// The modal frame of the working-tree and sidebar dialogs: the window dimmed,
// a centred panel with an icon and title, the message, the error box and a
// footer of buttons. Its buttons close it, and Escape anywhere in the window
// cancels it unless cancelling is disabled (while an action runs).
import { Loader2 } from "lucide-react";
import type { ReactNode } from "react";
import { useModalLayer } from "../controls/modalLayers";
import { useTranslation } from "react-i18next";
import { shownFailure } from "./shownFailure";
import { useRepoStore } from "../git/repoStore";
import { holdDialogFocus } from "../controls/dialogFocus";

export interface ModalFrameProps {
  title: string;
  icon: ReactNode;
  /** The tint of the icon's square: a colour class such as "bg-error/15". */
  iconTint?: string;
  subtitle?: ReactNode;
  error?: string | null;
  children?: ReactNode;
  footer: ReactNode;
  wide?: boolean;
  onCancel: () => void;
  cancelDisabled?: boolean;
}

export function ModalFrame({ title, icon, iconTint = "bg-accent/15", subtitle, error, children, footer, wide, onCancel, cancelDisabled }: ModalFrameProps) {
  useModalLayer(true, () => {
    if (!cancelDisabled) onCancel();
  });
  return (
    <div className="animate-in fixed inset-0 z-50 flex items-center justify-center bg-black/60">
      <div
        ref={holdDialogFocus}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        className={`w-full ${wide ? "max-w-lg" : "max-w-md"} rounded-lg border border-border bg-panel shadow-modal`}
      >
        <div className="flex items-center gap-3 border-b border-border px-5 py-4">
          <div className={`rounded-md p-2 ${iconTint}`}>{icon}</div>
          <div className="min-w-0">
            <h2 className="text-base font-semibold text-text">{title}</h2>
            {subtitle && <div className="truncate text-xs text-text-muted">{subtitle}</div>}
          </div>
        </div>
        <div className="flex flex-col gap-3 px-5 py-4 text-sm text-text-muted">
          {children}
          {error && <FailureBox error={error} />}
        </div>
        <div className="flex flex-wrap justify-end gap-2 border-t border-border px-5 py-3" data-testid="modal-footer">
          {footer}
        </div>
      </div>
    </div>
  );
}

export interface ModalButtonProps {
  label: string;
  onClick: () => void;
  disabled?: boolean;
  busy?: boolean;
  /** "primary", "danger", "warning", "orange", "amber" or the plain cancel look. */
  tone?: "primary" | "danger" | "warning" | "orange" | "amber" | "plain";
}

const TONES: Record<NonNullable<ModalButtonProps["tone"]>, string> = {
  primary: "bg-accent text-white hover:bg-accent/80",
  danger: "bg-error text-white hover:bg-error/80",
  warning: "bg-warning text-black hover:bg-warning/80",
  orange: "bg-orange-500 text-white hover:bg-orange-600",
  amber: "bg-amber-500 text-black hover:bg-amber-400",
  plain: "text-text-muted hover:bg-panel-hover hover:text-text",
};

export function ModalButton({ label, onClick, disabled, busy, tone = "plain" }: ModalButtonProps) {
  return (
    // Never shrinks: a busy button that grows by its spinner wraps the row instead of covering its neighbour.
    <button type="button" className={`btn btn-sm shrink-0 whitespace-nowrap disabled:opacity-50 ${TONES[tone]}`} disabled={disabled || busy} onClick={onClick}>
      {busy && <Loader2 size={14} className="animate-spin" />}
      {label}
    </button>
  );
}

export function DetailBox({ children, tone }: { children: ReactNode; tone?: "danger" | "amber" }) {
  const cls =
    tone === "danger"
      ? "border-error/40 bg-error/10 text-error"
      : tone === "amber"
        ? "border-amber-500/40 bg-amber-500/10 text-amber-300"
        : "border-border bg-background font-mono text-text";
  return <div className={`break-all rounded-md border px-3 py-2 text-xs ${cls}`}>{children}</div>;
}

/** A failure in one sentence, git's own text folded under it. */
function FailureBox({ error }: { error: string }) {
  const { t } = useTranslation();
  const state = useRepoStore((s) => s.repoOperationState);
  const failure = shownFailure(error, t, state);
  return (
    <div className="whitespace-pre-wrap rounded-md bg-error/10 px-3 py-2 text-xs text-error" role="alert">
      {failure.summary}
      {failure.details && (
        <details className="mt-1 text-text-muted">
          <summary className="cursor-pointer select-none">{t("localChanges.gitMessage")}</summary>
          <pre className="mt-1 max-h-40 overflow-auto whitespace-pre-wrap break-words font-mono text-[11px]">{failure.details}</pre>
        </details>
      )}
    </div>
  );
}
