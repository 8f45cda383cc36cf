// The main window's panel right of the sidebar: the toolbar with the remote
// operations, stash, terminal, LFS, the AI Review toggle and settings; the
// tab bar of the two views; and the chosen view. It runs no git itself: every
// button calls a repository store action or a command wrapper.
import { Archive, Bot, FilePen, GitCommitHorizontal, Lock, Settings, SquareTerminal, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { CommitsPanel } from "../git/history/CommitsPanel";
import { useRepoStore } from "../git/repoStore";
import { useReviewStore } from "../review/reviewStore";
import { networkKey } from "../git/repoTypes";
import { DivergedPullDialog } from "../git-ops/toolbar/DivergedPullDialog";
import { NetworkProgress } from "../git-ops/toolbar/NetworkProgress";
import { LfsLocksDialog } from "../git-ops/lfs/LfsLocksDialog";
import { LocalChangesPanel } from "../git-ops/local-changes/LocalChangesPanel";
import { TabBar } from "../git-ops/toolbar/TabBar";
import { ToolbarButton } from "../git-ops/toolbar/ToolbarButton";
import { RemoteButtons } from "../git-ops/toolbar/RemoteButtons";
import { PushNotice } from "../git-ops/toolbar/PushNotice";
import { errorText } from "../controls/errorText";
import { openTerminal } from "../settings/desktopApi";
import { SettingsModal } from "./lazyViews";
import type { SettingsTabId } from "../settings/dialog/settingsTabs";
import { StashDialog, useStashDialog } from "./StashDialog";

export interface MainPanelProps {
  isReviewCurtainOpen: boolean;
  onToggleReviewCurtain: () => void;
}

function Separator() {
  return <div className="mx-1 h-5 w-px bg-border" aria-hidden="true" />;
}

export function changeCount(status: { staged: unknown[]; unstaged: unknown[]; untracked: unknown[] } | null): number {
  return status ? status.staged.length + status.unstaged.length + status.untracked.length : 0;
}

export function lfsLabel(base: string, locks: number): string {
  return locks > 0 ? `${base} (${locks})` : base;
}

export function MainPanel({ isReviewCurtainOpen, onToggleReviewCurtain }: MainPanelProps) {
  const { t } = useTranslation();
  const currentRepo = useRepoStore((s) => s.currentRepo);
  const workingDirStatus = useRepoStore((s) => s.workingDirStatus);
  const isLoading = useRepoStore((s) => s.isLoading);
  const network = useRepoStore((s) => (s.currentRepo ? s.networkOperations[networkKey(s.currentRepo.path, "git")] : undefined));
  const divergedPull = useRepoStore((s) => s.divergedPull);
  const cancelNetworkOperation = useRepoStore((s) => s.cancelNetworkOperation);
  const dismissDivergedPull = useRepoStore((s) => s.dismissDivergedPull);
  const mainPanelTab = useRepoStore((s) => s.mainPanelTab);
  const setMainPanelTab = useRepoStore((s) => s.setMainPanelTab);
  const pull = useRepoStore((s) => s.pull);
  const stash = useRepoStore((s) => s.stash);
  const lfsStatus = useRepoStore((s) => s.lfsStatus);
  const lfsLocks = useRepoStore((s) => s.lfsLocks);

  const [settingsOpen, setSettingsOpen] = useState(false);
  const [settingsTab, setSettingsTab] = useState<SettingsTabId>("general");
  const [lfsOpen, setLfsOpen] = useState(false);
  const [terminalError, setTerminalError] = useState<string | null>(null);
  // The terminal's failure belongs to its repository and stands until the next action succeeds.
  const succeededOperations = useRepoStore((s) => s.succeededOperations);
  const repoId = currentRepo?.id;
  useEffect(() => setTerminalError(null), [succeededOperations, repoId]);
  const stashDialog = useStashDialog(stash);

  const noRepo = !currentRepo;
  const count = changeCount(workingDirStatus);

  const startTerminal = async () => {
    if (!currentRepo) return;
    setTerminalError(null);
    try {
      await openTerminal(currentRepo.path);
    } catch (failure) {
      console.error("Failed to open terminal:", failure);
      setTerminalError(errorText(failure, t("toolbar.failedToOpenTerminal")));
    }
  };

  return (
    <div className="flex min-w-0 flex-1 flex-col overflow-hidden" data-testid="main-panel">
      <div
        className="flex h-10 shrink-0 items-center justify-between gap-2 border-b border-border bg-toolbar px-2"
        data-testid="toolbar"
      >
        <div className="flex min-w-0 items-center gap-0.5">
          <RemoteButtons />
          <Separator />
          <ToolbarButton
            icon={<Archive size={14} />}
            label={t("toolbar.stash")}
            onClick={stashDialog.open}
            disabled={noRepo || count === 0}
            loading={isLoading}
          />
          <ToolbarButton icon={<SquareTerminal size={14} />} label={t("toolbar.terminal")} onClick={() => void startTerminal()} disabled={noRepo} />
          {lfsStatus?.repo_uses_lfs && (
            <ToolbarButton
              icon={<Lock size={14} />}
              label={lfsLabel(t("toolbar.lfs"), lfsLocks.length)}
              onClick={() => setLfsOpen(true)}
              disabled={noRepo}
            />
          )}
        </div>
        <div className="flex items-center gap-0.5">
          <button
            type="button"
            title={t("toolbar.aiReview")}
            aria-pressed={isReviewCurtainOpen}
            data-testid="toolbar-ai-review"
            onClick={onToggleReviewCurtain}
            className={`flex h-7 items-center gap-1.5 rounded px-2 text-xs transition-colors ${
              isReviewCurtainOpen ? "bg-accent/15 text-accent" : "text-text-muted hover:bg-panel-hover hover:text-text"
            }`}
          >
            <Bot size={14} />
            <span className="hidden sm:inline">{t("toolbar.aiReview")}</span>
          </button>
          <Separator />
          <button
            type="button"
            title={t("toolbar.settings")}
            aria-label={t("toolbar.settings")}
            data-testid="toolbar-settings"
            onClick={() => {
              setSettingsTab("general");
              setSettingsOpen(true);
            }}
            className="flex h-7 items-center rounded px-2 text-text-muted hover:bg-panel-hover hover:text-text"
          >
            <Settings size={14} />
          </button>
        </div>
      </div>
      {network && <NetworkProgress operation={network} onCancel={() => void cancelNetworkOperation()} />}
      <PushNotice />
      {divergedPull !== null && (
        <DivergedPullDialog
          gitText={divergedPull}
          onMerge={() => void pull("merge")}
          onRebase={() => void pull("rebase")}
          onCancel={dismissDivergedPull}
        />
      )}
      {terminalError && (
        <div
          role="alert"
          data-testid="terminal-error"
          className="flex shrink-0 items-start gap-2 border-b border-error/40 bg-error/10 px-3 py-1.5 text-xs text-error"
        >
          <span className="min-w-0 flex-1 whitespace-pre-wrap">{t("toolbar.terminalFailed", { message: terminalError })}</span>
          <button type="button" aria-label={t("dialogs.close")} onClick={() => setTerminalError(null)} className="shrink-0">
            <X size={12} />
          </button>
        </div>
      )}
      <TabBar
        tabs={[
          { id: "local", label: t("tabs.localChanges"), icon: <FilePen size={14} />, count },
          { id: "commits", label: t("tabs.allCommits"), icon: <GitCommitHorizontal size={14} /> },
        ]}
        activeTab={mainPanelTab}
        onTabChange={(id) => setMainPanelTab(id as typeof mainPanelTab)}
      />
      <div className="min-h-0 flex-1 overflow-hidden">
        {mainPanelTab === "local" ? (
          <LocalChangesPanel />
        ) : (
          <CommitsPanel
            isReviewCurtainOpen={isReviewCurtainOpen}
            onToggleReviewCurtain={onToggleReviewCurtain}
            onReviewSelectedCommits={() => useReviewStore.getState().requestReviewScope("commits")}
          />
        )}
      </div>
      <StashDialog state={stashDialog} />
      <LfsLocksDialog isOpen={lfsOpen} onClose={() => setLfsOpen(false)} />
      <SettingsModal isOpen={settingsOpen} onClose={() => setSettingsOpen(false)} initialTab={settingsTab} />
    </div>
  );
}
