// The first-run screen: covers the main window once the settings have
// loaded, until the user has dismissed it once.
import { Bot, Folder, GitBranch, Globe, Settings } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useSettingsStore } from "../settings/settingsStore";
import { openExternalLink } from "../controls/externalLink";
import { hasText, productLinks, type ProductLinks } from "../controls/productLinks";
import { whenLoaded } from "./storeLoaded";
import { holdDialogFocus } from "../controls/dialogFocus";

function useSettingsLoaded(): boolean {
  const [loaded, setLoaded] = useState(() => useSettingsStore.persist.hasHydrated());
  useEffect(() => whenLoaded(useSettingsStore, () => setLoaded(true)), []);
  return loaded;
}

export function WelcomeDialog({ links = productLinks }: { links?: ProductLinks }) {
  const { t } = useTranslation();
  const loaded = useSettingsLoaded();
  const hasSeenWelcome = useSettingsStore((s) => s.hasSeenWelcome);
  const setHasSeenWelcome = useSettingsStore((s) => s.setHasSeenWelcome);
  if (!loaded) return null;
  // Once the settings say the welcome was passed, a hidden mark tells the window's own tests so.
  if (hasSeenWelcome) return <span hidden data-testid="welcome-passed" />;

  const terms = hasText(links.terms);
  const privacy = hasText(links.privacy);
  const website = hasText(links.website);

  return (
    <div
      className="fixed inset-0 z-[60] flex animate-fade-in items-center justify-center bg-background p-6"
      data-testid="welcome-dialog"
    >
      <div ref={holdDialogFocus} role="dialog" aria-modal="true" aria-label="Quorvane" className="flex w-full max-w-[32rem] flex-col items-center text-center">
        <div className="mb-5 flex gap-3">
          <div className="rounded-xl bg-accent/15 p-3 text-accent">
            <GitBranch size={26} />
          </div>
          <div className="rounded-xl bg-accent/15 p-3 text-accent">
            <Bot size={26} />
          </div>
        </div>
        <h1 className="text-3xl font-semibold text-text">Quorvane</h1>
        <p className="mt-1 text-base text-accent">{t("welcome.headline")}</p>
        <div className="mt-7 flex w-full flex-col gap-2 text-start">
          <div className="flex items-center gap-3 rounded-lg border border-border px-4 py-3 text-sm text-text-muted">
            <Folder size={18} className="shrink-0 text-accent" />
            {t("welcome.hintRepo")}
          </div>
          <div className="flex items-center gap-3 rounded-lg border border-border px-4 py-3 text-sm text-text-muted">
            <Settings size={18} className="shrink-0 text-accent" />
            {t("welcome.hintProvider")}
          </div>
        </div>
        <button
          type="button"
          data-testid="welcome-get-started"
          onClick={() => setHasSeenWelcome(true)}
          className="btn btn-md btn-primary mt-7 w-full"
        >
          {t("welcome.getStarted")}
        </button>
        {(terms || privacy) && (
          <p className="mt-4 text-xs text-text-subtle" data-testid="welcome-agreement">
            {t("welcome.agreePrefix")}{" "}
            {terms && (
              <button type="button" className="underline" onClick={() => void openExternalLink(links.terms)}>
                {t("settingsAbout.terms")}
              </button>
            )}
            {terms && privacy && " · "}
            {privacy && (
              <button type="button" className="underline" onClick={() => void openExternalLink(links.privacy)}>
                {t("settingsAbout.privacy")}
              </button>
            )}
          </p>
        )}
        {website && (
          <div className="mt-4 flex gap-2">
            <button
              type="button"
              onClick={() => void openExternalLink(links.website)}
              className="btn btn-xs btn-ghost"
            >
              <Globe size={12} />
              {t("welcome.supportWebsite")}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
