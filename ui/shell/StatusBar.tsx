// The thin footer of the main window: branch and dirty state, whether the
// repository store is busy, the open repository, and the AI provider that
// reviews will use. Both buttons open the settings dialog.
import { Bot, GitBranch, RefreshCw, Settings } from "lucide-react";
import { useTranslation } from "react-i18next";
import { MODEL_CATALOGUE } from "../ai/modelCatalogue";
import { useClaudeCli } from "../ai/useClaudeCli";
import { useRepoStore } from "../git/repoStore";
import { useSettingsStore } from "../settings/settingsStore";
import { providerStatus } from "./providerStatus";
import { showBidiControls } from "../lib/bidiControls";

export interface StatusBarProps {
  onOpenSettings: () => void;
}

export function StatusBar({ onOpenSettings }: StatusBarProps) {
  const { t } = useTranslation();
  const currentRepo = useRepoStore((s) => s.currentRepo);
  const isLoading = useRepoStore((s) => s.isLoading);
  const activeProvider = useSettingsStore((s) => s.activeProvider);
  const aiProviders = useSettingsStore((s) => s.aiProviders);
  const providerModels = useSettingsStore((s) => s.providerModels);
  const customProviders = useSettingsStore((s) => s.customProviders);
  const cli = useClaudeCli();

  const provider = providerStatus(
    {
      activeProvider,
      aiProviders,
      providerModels,
      customProviders,
      cliAuthenticated: cli.isAuthenticated,
      cliAvailable: cli.isAvailable,
      cliChecking: cli.isLoading,
      catalogue: MODEL_CATALOGUE,
    },
    t,
  );

  return (
    <footer
      data-testid="status-bar"
      className="flex h-[22px] shrink-0 select-none items-center justify-between gap-4 border-t border-border bg-toolbar px-3 text-xs text-text/90"
    >
      <div className="flex min-w-0 flex-1 items-center gap-3">
        <span className="flex min-w-0 items-center gap-1">
          <GitBranch size={12} className="shrink-0" />
          <span className="truncate font-medium" data-testid="status-branch">
            {currentRepo?.currentBranch ? showBidiControls(currentRepo.currentBranch) : t("statusBar.noBranch")}
          </span>
          {currentRepo?.isDirty && (
            <span
              className="ms-0.5 h-1.5 w-1.5 shrink-0 rounded-full bg-warning"
              title={t("sidebar.uncommittedChanges")}
              data-testid="status-dirty"
            />
          )}
        </span>
        <span className="flex items-center gap-1 text-text/70" data-testid="status-sync">
          <RefreshCw size={11} className={isLoading ? "animate-spin" : ""} />
          {isLoading ? t("statusBar.syncing") : t("statusBar.ready")}
        </span>
      </div>
      <div className="truncate text-text/70" data-testid="status-repo">
        {currentRepo ? showBidiControls(currentRepo.name) : t("statusBar.noRepoOpen")}
      </div>
      <div className="flex flex-1 items-center justify-end gap-2">
        <button
          type="button"
          onClick={onOpenSettings}
          title={t("statusBar.aiProvider", { provider: provider.label })}
          data-testid="status-provider"
          className="flex min-w-0 items-center gap-1.5 rounded px-1 hover:bg-panel-hover"
        >
          <Bot size={12} className="shrink-0" />
          <span className="truncate">{provider.label}</span>
          <span
            data-testid="status-provider-dot"
            data-connected={provider.connected}
            title={provider.connected ? t("statusBar.connected") : t("statusBar.notConfigured")}
            className={`h-1.5 w-1.5 shrink-0 rounded-full ${provider.connected ? "bg-diff-added" : "bg-diff-removed"}`}
          />
        </button>
        <button
          type="button"
          onClick={onOpenSettings}
          title={t("toolbar.settings")}
          aria-label={t("toolbar.settings")}
          data-testid="status-settings"
          className="rounded p-0.5 hover:bg-panel-hover"
        >
          <Settings size={12} />
        </button>
      </div>
    </footer>
  );
}
