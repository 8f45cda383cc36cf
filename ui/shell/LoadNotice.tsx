// The one-time notice at the top of the main window after start-up found a
// settings file it could not read, or settings of the wrong shape, or after
// the page was loaded again because its web content process ended.
import { AlertTriangle, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useLoadNotices, type UnreadableFileNotice } from "../settings/loadNotices";

function UnreadableLine({ notice }: { notice: UnreadableFileNotice }) {
  const { t } = useTranslation();
  const file = `${notice.storeName}.json`;
  const kept = notice.keptAs
    ? t("settings.unreadableFileKept", { file, reason: notice.reason, keptAs: notice.keptAs })
    : t("settings.unreadableFileLeft", { file, reason: notice.reason });
  const started = notice.startedFrom === "mirror" ? t("settings.startedFromMirror") : t("settings.startedFromDefaults");
  return (
    <p className="whitespace-pre-wrap break-words" data-testid="load-notice-unreadable">
      {kept} {started}
    </p>
  );
}

export function LoadNotice() {
  const { t } = useTranslation();
  const { unreadable, ignoredFields, pageEnded, dismissed, dismiss } = useLoadNotices();
  if (dismissed || (unreadable.length === 0 && ignoredFields.length === 0 && !pageEnded)) return null;
  return (
    <div
      role="alert"
      className="flex shrink-0 items-start gap-2 border-b border-warning/40 bg-warning/10 px-3 py-2 text-xs text-text"
      data-testid="load-notice"
    >
      <AlertTriangle size={14} className="mt-0.5 shrink-0 text-warning" />
      <div className="min-w-0 flex-1 space-y-1">
        {pageEnded && (
          <p data-testid="load-notice-page-ended">{pageEnded === "memory" ? t("app.pageOutOfMemory") : t("app.pageCrashed")}</p>
        )}
        {unreadable.map((notice) => (
          <UnreadableLine key={notice.storeName} notice={notice} />
        ))}
        {ignoredFields.length > 0 && (
          <p className="break-words" data-testid="load-notice-fields">
            {t("settings.ignoredFields", { fields: ignoredFields.join(", ") })}
          </p>
        )}
      </div>
      <button
        type="button"
        className="rounded p-0.5 text-text-muted hover:bg-panel-hover hover:text-text"
        aria-label={t("settings.dismissNotice")}
        title={t("settings.dismissNotice")}
        onClick={dismiss}
        data-testid="load-notice-dismiss"
      >
        <X size={14} />
      </button>
    </div>
  );
}
