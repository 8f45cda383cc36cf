// The one settings dialog: a vertical tab list and the selected page. Each
// page is created when its tab is chosen and discarded when another is.
import { Bot, Heart, Info, Lock, Palette, Settings, Shield, Sparkles, X } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { AiSettingsPage } from "../../ai/AiSettingsPage";
import { LfsSettingsPage } from "../../git-ops/lfs/LfsSettingsPage";
import { ProfilesPage } from "../../review/settings/ProfilesPage";
import { RulesSettingsPage } from "../../review/settings/RulesSettingsPage";
import { ViewBoundary } from "../../controls/ViewBoundary";
import { AboutPage } from "../../shell/about/AboutPage";
import { useModalLayer } from "../../controls/modalLayers";
import { AppearanceSettings } from "./AppearanceSettings";
import { GeneralSettings } from "./GeneralSettings";
import { SETTINGS_TAB_IDS, type SettingsTabId } from "./settingsTabs";
import { SupportSettings } from "./SupportSettings";
import { holdDialogFocus } from "../../controls/dialogFocus";
import { moduleState } from "../../lib/moduleState";

export interface SettingsModalProps {
  isOpen: boolean;
  onClose: () => void;
  initialTab?: string;
}

const TAB_VIEWS: Record<SettingsTabId, { labelKey: string; icon: ReactNode; page: () => ReactNode }> = {
  ai: { labelKey: "settings.aiProviders", icon: <Bot size={16} />, page: () => <AiSettingsPage /> },
  profiles: { labelKey: "settings.reviewProfiles", icon: <Sparkles size={16} />, page: () => <ProfilesPage /> },
  rules: { labelKey: "settings.reviewRules", icon: <Shield size={16} />, page: () => <RulesSettingsPage /> },
  general: { labelKey: "settings.general", icon: <Settings size={16} />, page: () => <GeneralSettings /> },
  lfs: { labelKey: "settings.lfs", icon: <Lock size={16} />, page: () => <LfsSettingsPage /> },
  appearance: { labelKey: "settings.appearance", icon: <Palette size={16} />, page: () => <AppearanceSettings /> },
  about: { labelKey: "settings.about", icon: <Info size={16} />, page: () => <AboutPage /> },
  support: { labelKey: "settings.support", icon: <Heart size={16} />, page: () => <SupportSettings /> },
};

const isTabId = (id: string | undefined): id is SettingsTabId => !!id && (SETTINGS_TAB_IDS as readonly string[]).includes(id);

/** The tab last shown, while the program runs: the dialog is not kept mounted while closed. */
const shown = moduleState("settings tab", () => ({ lastTab: SETTINGS_TAB_IDS[0] as SettingsTabId }));

export function SettingsModal({ isOpen, onClose, initialTab }: SettingsModalProps) {
  const { t } = useTranslation();
  // The requested tab is chosen before the first draw, so no other page is drawn on the way.
  const [tab, setTabState] = useState<SettingsTabId>(() => (isTabId(initialTab) ? initialTab : shown.lastTab));
  const setTab = (id: SettingsTabId) => {
    shown.lastTab = id;
    setTabState(id);
  };
  useModalLayer(isOpen, onClose);

  // Opened again, or asked for another tab while open: that tab, in the same render.
  const [asked, setAsked] = useState({ isOpen, initialTab });
  if (asked.isOpen !== isOpen || asked.initialTab !== initialTab) {
    setAsked({ isOpen, initialTab });
    if (isOpen && isTabId(initialTab) && initialTab !== tab) setTab(initialTab);
  }
  if (isOpen && tab !== shown.lastTab) shown.lastTab = tab;

  if (!isOpen) return null;

  return (
    <div className="fixed inset-0 z-50 flex animate-fade-in items-center justify-center p-4" data-testid="settings-modal">
      <div className="absolute inset-0 bg-black/60" data-testid="settings-backdrop" onClick={onClose} />
      <div
        ref={holdDialogFocus}
        role="dialog"
        aria-modal="true"
        aria-label={t("settings.title")}
        className="relative flex h-[80vh] w-full max-w-[56rem] flex-col overflow-hidden rounded-lg border border-border bg-background shadow-modal"
      >
        <div className="flex shrink-0 items-center gap-2 border-b border-border px-5 py-3">
          <Settings size={18} className="text-accent" />
          <h2 className="flex-1 text-base font-semibold text-text">{t("settings.title")}</h2>
          <button
            type="button"
            aria-label={t("dialogs.close")}
            data-testid="settings-close"
            onClick={onClose}
            className="rounded p-1 text-text-muted hover:bg-panel-hover hover:text-text"
          >
            <X size={16} />
          </button>
        </div>
        <div className="flex min-h-0 flex-1">
          <nav role="tablist" aria-orientation="vertical" className="w-52 shrink-0 overflow-y-auto border-e border-border bg-sidebar p-2">
            {SETTINGS_TAB_IDS.map((id) => {
              const view = TAB_VIEWS[id];
              const active = id === tab;
              return (
                <button
                  key={id}
                  type="button"
                  role="tab"
                  aria-selected={active}
                  data-settings-tab={id}
                  onClick={() => setTab(id)}
                  className={`relative mb-0.5 flex w-full items-center gap-2.5 rounded-md px-3 py-2 text-start text-sm ${
                    active ? "bg-accent/15 text-accent" : "text-text-muted hover:bg-panel-hover hover:text-text"
                  }`}
                >
                  {active && <span className="absolute inset-y-1 start-0 w-0.5 rounded bg-accent" aria-hidden="true" />}
                  {view.icon}
                  <span className="truncate">{t(view.labelKey)}</span>
                </button>
              );
            })}
          </nav>
          <div className="min-w-0 flex-1 overflow-y-auto p-6" data-testid={`settings-page-${tab}`}>
            <ViewBoundary name={`settings-${tab}`} key={tab}>
              {TAB_VIEWS[tab].page()}
            </ViewBoundary>
          </div>
        </div>
      </div>
    </div>
  );
}
