// The shared modal that asks the user to confirm an action before the caller
// performs it: plain, a warning for destructive actions, or critical (enabled
// only once the confirmation word is typed).
import { AlertCircle, AlertTriangle, Info, X } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { useModalLayer } from "./modalLayers";
import { useTranslation } from "react-i18next";
import { holdDialogFocus } from "./dialogFocus";

export type ConfirmVariant = "standard" | "danger" | "critical";

export interface ConfirmDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onConfirm: () => void;
  title: string;
  message: string;
  variant?: ConfirmVariant;
  confirmLabel?: string;
  cancelLabel?: string;
  confirmationWord?: string;
  icon?: ReactNode;
}

export function ConfirmDialog({
  isOpen,
  onClose,
  onConfirm,
  title,
  message,
  variant = "standard",
  confirmLabel,
  cancelLabel,
  confirmationWord = "confirm",
  icon,
}: ConfirmDialogProps) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState("");
  const isCritical = variant === "critical";
  const dangerStyled = variant === "danger" || isCritical;
  const mayConfirm = !isCritical || typed.toLowerCase() === confirmationWord.toLowerCase();

  useModalLayer(isOpen, onClose);

  useEffect(() => {
    if (!isOpen) setTyped("");
  }, [isOpen]);

  if (!isOpen) return null;

  const shownIcon =
    icon ??
    (isCritical ? (
      <AlertTriangle size={24} className="text-diff-removed" />
    ) : variant === "danger" ? (
      <AlertCircle size={24} style={{ color: "#eab308" }} />
    ) : (
      <Info size={24} className="text-accent" />
    ));
  const confirmText = confirmLabel ?? t(isCritical ? "dialogs.understandProceed" : "dialogs.confirm");
  const cancelText = cancelLabel ?? t("dialogs.cancel");
  const confirmClass = dangerStyled
    ? "bg-diff-removed text-white hover:bg-diff-removed/80 disabled:bg-diff-removed/30 disabled:text-text-muted"
    : "bg-accent text-white hover:bg-accent/80 disabled:bg-accent/30 disabled:text-text-muted";

  const confirm = () => {
    if (!mayConfirm) return;
    onConfirm();
    onClose();
  };

  return (
    <div className="animate-in fixed inset-0 z-50 flex items-center justify-center">
      <div className="absolute inset-0 bg-black/60" data-testid="confirm-backdrop" onClick={onClose} />
      <div
        ref={holdDialogFocus}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        className="animate-in relative w-full max-w-md rounded-lg border border-border bg-panel shadow-modal"
      >
        <div className="flex items-center gap-3 border-b border-border px-5 py-4">
          <div className={`rounded-md p-2 ${dangerStyled ? "bg-diff-removed/10" : "bg-accent/10"}`}>{shownIcon}</div>
          <h2 className="flex-1 text-base font-semibold text-text">{title}</h2>
          <button type="button" aria-label={t("dialogs.close")} className="text-text-muted" onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <div className="flex flex-col gap-4 px-5 py-4">
          <p className="text-sm leading-relaxed text-text-muted">{message}</p>
          {isCritical && (
            <>
              <p className="text-xs text-text-muted">
                Type <span className="font-mono font-semibold text-diff-removed">{confirmationWord}</span> to confirm:
              </p>
              <input
                className="input"
                autoFocus
                value={typed}
                placeholder={confirmationWord}
                onChange={(event) => setTyped(event.target.value)}
              />
            </>
          )}
        </div>
        <div className="flex flex-wrap justify-end gap-2 border-t border-border bg-panel/30 px-5 py-4">
          <button
            type="button"
            className="btn btn-md shrink-0 whitespace-nowrap text-sm font-medium text-text-muted hover:bg-panel-hover hover:text-text"
            onClick={onClose}
          >
            {cancelText}
          </button>
          <button type="button" className={`btn btn-md shrink-0 whitespace-nowrap ${confirmClass}`} disabled={!mayConfirm} onClick={confirm}>
            {confirmText}
          </button>
        </div>
      </div>
    </div>
  );
}
