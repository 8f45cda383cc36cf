// The one-time notice at the top of the main window after start-up found a
// settings file it could not read or of the wrong shape, or settings of the
// wrong type, after a store's changes could not be written (in this run or the
// last one, whose newest text is lost), or after the page
// was loaded again because its web content process ended.
import { AlertTriangle, X } from "lucide-react";
import type { TFunction } from "i18next";
import { useTranslation } from "react-i18next";
import { PROVIDER_HOSTS_FILE } from "../ai/providerHostConfig";
import { useLoadNotices, type UnreadableFileNotice, type UnsavedStoreNotice } from "../settings/loadNotices";
import { settingsReadFailureText } from "../settings/settingsReadFailure";

/** The stores whose notices name what they hold; any other store is named by its file. */
const REPOS_STORE = "quorvane-repos";
const DRAFTS_STORE = "quorvane-commit-drafts";

function startedFromText(t: TFunction, notice: UnreadableFileNotice): string {
  if (notice.startedFrom === "fields") return t("settings.startedFromFields");
  const mirror = notice.startedFrom === "mirror";
  if (notice.storeName === PROVIDER_HOSTS_FILE) return t("settings.startedFromPublicHosts");
  if (notice.storeName === REPOS_STORE) return t(mirror ? "settings.startedFromMirrorRepos" : "settings.startedFromDefaultsRepos");
  if (notice.storeName === DRAFTS_STORE) return t(mirror ? "settings.startedFromMirrorDrafts" : "settings.startedFromDefaultsDrafts");
  return t(mirror ? "settings.startedFromMirror" : "settings.startedFromDefaults");
}

function keptText(t: TFunction, notice: UnreadableFileNotice): string {
  const file = `${notice.storeName}.json`;
  if (notice.shape)
    return notice.keptAs ? t("settings.wrongShapeKept", { file, keptAs: notice.keptAs }) : t("settings.wrongShapeLeft", { file });
  const reason = settingsReadFailureText(t, notice.reason);
  return notice.keptAs
    ? t("settings.unreadableFileKept", { file, reason, keptAs: notice.keptAs })
    : t("settings.unreadableFileLeft", { file, reason });
}

function UnreadableLine({ notice }: { notice: UnreadableFileNotice }) {
  const { t } = useTranslation();
  return (
    <p className="whitespace-pre-wrap break-words" data-testid="load-notice-unreadable">
      {keptText(t, notice)} {startedFromText(t, notice)}
    </p>
  );
}

function UnsavedLine({ notice }: { notice: UnsavedStoreNotice }) {
  const { t } = useTranslation();
  const reason = notice.reason;
  const text =
    notice.storeName === REPOS_STORE
      ? t("settings.saveFailedRepos", { reason })
      : notice.storeName === DRAFTS_STORE
        ? t("settings.saveFailedDrafts", { reason })
        : notice.storeName === "quorvane-settings"
          ? t("settings.saveFailedSettings", { reason })
          : t("settings.saveFailedFile", { file: `${notice.storeName}.json`, reason });
  return (
    <p className="whitespace-pre-wrap break-words" data-testid="load-notice-unsaved" data-store={notice.storeName}>
      {text}
    </p>
  );
}

function LostLine({ storeName }: { storeName: string }) {
  const { t } = useTranslation();
  const text =
    storeName === REPOS_STORE
      ? t("settings.lostRepos")
      : storeName === DRAFTS_STORE
        ? t("settings.lostDrafts")
        : storeName === "quorvane-settings"
          ? t("settings.lostSettings")
          : t("settings.lostFile", { file: `${storeName}.json` });
  return (
    <p className="whitespace-pre-wrap break-words" data-testid="load-notice-lost" data-store={storeName}>
      {text}
    </p>
  );
}

export function LoadNotice() {
  const { t } = useTranslation();
  const { unreadable, ignoredFields, pageEnded, unsaved, lost, dismiss } = useLoadNotices();
  if (unreadable.length === 0 && ignoredFields.length === 0 && !pageEnded && unsaved.length === 0 && lost.length === 0)
    return null;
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
        {lost.map((storeName) => (
          <LostLine key={storeName} storeName={storeName} />
        ))}
        {unsaved.map((notice) => (
          <UnsavedLine key={notice.storeName} notice={notice} />
        ))}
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
