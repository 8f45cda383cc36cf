// The about page: identity, version, legal links, the update check and
// install, and the open-source notices.
import { Code, ExternalLink, LoaderCircle, RefreshCw, ScrollText, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useModalLayer } from "../../controls/modalLayers";
import { errorText } from "../../controls/errorText";
import { openExternalLink } from "../../controls/externalLink";
import { MarkdownView } from "../../controls/MarkdownView";
import { hasText, productLinks, type ProductLinks } from "../../controls/productLinks";
import { openSourceNotices } from "./openSourceNotices";
import {
  checkForUpdate,
  getAppVersion,
  installUpdateAndRelaunch,
  NO_SIGNING_KEY,
  UpdateStepFailure,
  type DownloadProgress,
  type UpdateInfo,
  type UpdateStep,
} from "./updater";
import { holdDialogFocus } from "../../controls/dialogFocus";

/** "unsupported": this build carries no key to verify releases with, so it does not update itself. */
export type UpdateStatus = "idle" | "checking" | "available" | "uptodate" | "installing" | "error" | "unsupported";

const FAILED_STEP_TEXT: Record<UpdateStep, string> = {
  download: "settingsAbout.downloadFailed",
  signature: "settingsAbout.signatureFailed",
  install: "settingsAbout.installFailed",
  restart: "settingsAbout.restartFailed",
};

const BUILT_WITH = "C++20, GTK 3 and WebKitGTK, React, TypeScript, Tailwind CSS";

function progressText(progress: DownloadProgress | null): number | null {
  if (!progress || !progress.total) return null;
  return Math.min(100, Math.round((progress.received / progress.total) * 100));
}

function NoticesViewer({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  useModalLayer(true, onClose);
  return (
    <div className="fixed inset-0 z-[70] flex items-center justify-center bg-black/60 p-4" onClick={onClose} data-testid="notices-backdrop">
      <div
        ref={holdDialogFocus}
        role="dialog"
        aria-modal="true"
        aria-label={t("settingsAbout.ossLicenses")}
        className="flex max-h-[80vh] w-full max-w-[42rem] flex-col rounded-lg border border-border bg-panel shadow-modal"
        onClick={(event) => event.stopPropagation()}
      >
        <div className="flex items-center justify-between border-b border-border px-4 py-3">
          <h3 className="text-sm font-semibold text-text">{t("settingsAbout.ossLicenses")}</h3>
          <button type="button" aria-label={t("dialogs.close")} onClick={onClose} className="text-text-muted hover:text-text">
            <X size={16} />
          </button>
        </div>
        {/* The notices are English legal text: they keep its direction in a right-to-left interface. */}
        <div lang="en" dir="ltr" className="min-h-0 flex-1 overflow-y-auto break-words p-4 text-text-muted" data-testid="notices-text">
          <MarkdownView content={openSourceNotices} compact />
        </div>
      </div>
    </div>
  );
}

export function AboutPage({ links = productLinks }: { links?: ProductLinks }) {
  const { t } = useTranslation();
  const [version, setVersion] = useState<string | null>(null);
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  const [status, setStatus] = useState<UpdateStatus>("idle");
  const [failure, setFailure] = useState<string | null>(null);
  const [failedStep, setFailedStep] = useState<UpdateStep | null>(null);
  const [progress, setProgress] = useState<DownloadProgress | null>(null);
  const [noticesOpen, setNoticesOpen] = useState(false);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    getAppVersion()
      .then((v) => live.current && setVersion(v))
      .catch(() => {});
    return () => {
      live.current = false;
    };
  }, []);

  const fail = (reason: unknown) => {
    if (!live.current) return;
    const detail = reason instanceof UpdateStepFailure ? reason.detail : errorText(reason, "");
    setFailure(detail);
    setFailedStep(reason instanceof UpdateStepFailure ? reason.step : null);
    setStatus(detail === NO_SIGNING_KEY ? "unsupported" : "error");
  };

  const check = async () => {
    setStatus("checking");
    setFailure(null);
    setFailedStep(null);
    try {
      const found = await checkForUpdate();
      if (!live.current) return;
      if (found) {
        setUpdate(found);
        setStatus("available");
      } else {
        setStatus("uptodate");
      }
    } catch (reason) {
      fail(reason);
    }
  };

  const install = async () => {
    if (!update) return;
    setStatus("installing");
    setProgress(null);
    try {
      await installUpdateAndRelaunch(update, (p) => live.current && setProgress(p));
    } catch (reason) {
      fail(reason);
    }
  };

  const terms = hasText(links.terms);
  const privacy = hasText(links.privacy);
  const percent = progressText(progress);

  const checkButton = (
    <button type="button" className="btn btn-sm btn-secondary" disabled={status === "checking"} onClick={() => void check()} data-testid="check-updates">
      <RefreshCw size={14} className={status === "checking" ? "animate-spin" : ""} />
      {status === "checking" ? t("settingsAbout.checking") : t("settingsAbout.checkUpdates")}
    </button>
  );

  let left: React.ReactNode = null;
  let right: React.ReactNode = checkButton;
  if (status === "uptodate") left = <p className="text-sm text-text-muted">{t("settingsAbout.upToDate")}</p>;
  if (status === "error") {
    // The sentence is the user's language; the back-end's own words stay reachable as the tooltip.
    left = (
      <div className="min-w-0" data-testid="update-error" title={failure ?? undefined}>
        <p className="text-sm text-text-muted">{t(failedStep ? FAILED_STEP_TEXT[failedStep] : "settingsAbout.updateError")}</p>
      </div>
    );
  }
  if (status === "unsupported") {
    left = (
      <p className="text-sm text-text-muted" data-testid="update-unsupported">
        {t("settingsAbout.noSelfUpdate")}
      </p>
    );
    right = null;
  }
  if (status === "available" || status === "installing") {
    left = (
      <div className="min-w-0">
        <p className="text-sm text-accent">{t("settingsAbout.updateAvailable", { version: update?.version ?? "" })}</p>
        {status === "installing" && (
          <p className="mt-0.5 text-xs text-text-muted" data-testid="update-progress">
            {percent === null ? t("settingsAbout.downloading") : t("settingsAbout.downloadingPercent", { percent })}
          </p>
        )}
      </div>
    );
    right = (
      <button type="button" className="btn btn-sm btn-primary" disabled={status === "installing"} onClick={() => void install()}>
        {status === "installing" && <LoaderCircle size={14} className="animate-spin" />}
        {t("settingsAbout.installRestart")}
      </button>
    );
  }

  return (
    <div data-testid="about-page">
      <h2 className="mb-4 text-lg font-semibold text-text">{t("settings.about")}</h2>
      <section className="card mb-4 p-4">
        <div className="flex items-center gap-3">
          <div className="rounded-lg bg-accent/15 p-2.5 text-accent">
            <Code size={22} />
          </div>
          <div>
            <p className="text-base font-semibold text-text">Quorvane</p>
            <p className="text-sm text-text-muted">{t("settingsAbout.tagline")}</p>
          </div>
        </div>
        <p className="mt-3 text-sm leading-relaxed text-text-muted">{t("settingsAbout.description")}</p>
      </section>

      <section className="card mb-4 divide-y divide-border text-sm">
        <div className="flex justify-between gap-4 px-4 py-2.5">
          <span className="text-text-muted">{t("settingsAbout.version")}</span>
          <span className="font-mono text-text" data-testid="app-version">{version ?? "—"}</span>
        </div>
        <div className="flex justify-between gap-4 px-4 py-2.5">
          <span className="text-text-muted">{t("settingsAbout.license")}</span>
          <span className="text-text">{t("settingsAbout.licenseValue")}</span>
        </div>
        <div className="flex justify-between gap-4 px-4 py-2.5">
          <span className="shrink-0 text-text-muted">{t("settingsAbout.builtWith")}</span>
          <span className="text-end text-text">{BUILT_WITH}</span>
        </div>
        <div className="flex min-h-14 items-center justify-between gap-4 px-4 py-2.5" data-testid="update-row" data-status={status}>
          <div className="min-w-0 flex-1">{left}</div>
          <div className="shrink-0">{right}</div>
        </div>
      </section>

      {(terms || privacy) && (
        <section className="card mb-4 p-4" data-testid="legal-card">
          <h3 className="mb-2 text-sm font-semibold text-text">{t("settingsAbout.legal")}</h3>
          <div className="flex flex-wrap gap-2">
            {terms && (
              <button type="button" className="btn btn-sm btn-ghost" onClick={() => void openExternalLink(links.terms)}>
                {t("settingsAbout.terms")}
                <ExternalLink size={12} />
              </button>
            )}
            {privacy && (
              <button type="button" className="btn btn-sm btn-ghost" onClick={() => void openExternalLink(links.privacy)}>
                {t("settingsAbout.privacy")}
                <ExternalLink size={12} />
              </button>
            )}
          </div>
        </section>
      )}

      <button type="button" className="btn btn-sm btn-ghost" onClick={() => setNoticesOpen(true)} data-testid="open-notices">
        <ScrollText size={14} />
        {t("settingsAbout.ossLicenses")}
      </button>
      {noticesOpen && <NoticesViewer onClose={() => setNoticesOpen(false)} />}
    </div>
  );
}
