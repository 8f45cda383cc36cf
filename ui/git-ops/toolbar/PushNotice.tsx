// The short line under the toolbar saying a push went through, and where to.
import { Check, X } from "lucide-react";
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { useRepoStore } from "../../git/repoStore";

/** How long the notice stands unless the next remote command or the user clears it first. */
const NOTICE_MS = 8000;

export function PushNotice() {
  const { t } = useTranslation();
  const notice = useRepoStore((s) => s.pushNotice);
  const dismiss = useRepoStore((s) => s.dismissPushNotice);
  useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(() => {
      if (useRepoStore.getState().pushNotice === notice) dismiss();
    }, NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice, dismiss]);
  if (!notice) return null;
  return (
    <div
      role="status"
      data-testid="push-notice"
      className="flex shrink-0 items-center gap-2 border-b border-success/40 bg-success/10 px-3 py-1.5 text-xs text-success"
    >
      <Check size={12} className="shrink-0" />
      <span className="min-w-0 flex-1 truncate">{t("toolbar.pushed", { branch: notice.branch, remote: notice.remote })}</span>
      <button type="button" aria-label={t("dialogs.close")} title={t("dialogs.close")} onClick={dismiss} className="shrink-0">
        <X size={12} />
      </button>
    </div>
  );
}
