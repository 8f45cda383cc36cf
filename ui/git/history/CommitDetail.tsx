// The lower half of the history: the selected commit's files as a tree and
// the chosen file's diff, its asset view or its image comparison.
import { FileSearch, GitCommitHorizontal, Loader2, PanelBottomClose, PanelBottomOpen } from "lucide-react";
import { DiffModeSwitch, type DiffViewMode } from "../diff/DiffModeSwitch";
import { memo, useState } from "react";
import { useTranslation } from "react-i18next";
import { ImageDiffView } from "../../git-ops/ImageDiffView";
import { isImageFile } from "../../git-ops/imageFiles";
import { useSettingsStore } from "../../settings/settingsStore";
import { UassetDiffView } from "../../uasset/lazyUassetDiffView";
import { isUassetPath } from "../../uasset/blueprintWindow";
import { CommitFileTree } from "../diff/CommitFileTree";
import { InlineDiffView, SplitDiffView } from "../diff/lazyDiffViews";
import { Splitter } from "../diff/Splitter";
import { commitPathArgument } from "../pathArgument";
import { useRepoStore } from "../repoStore";
import { useRepoFields } from "../useRepoFields";
import { useHeldWhileHistoryFlies } from "./historyJumps";
import { showBidiControls } from "../../lib/bidiControls";

/** The store fields this view draws from. */
const DETAIL_FIELDS = [
  "currentRepo", "selectedCommit", "commitFiles", "selectedDiffFile", "collapsedDiffFolders", "isLoadingFiles", "isLoadingFileDiff", "currentDiff",
] as const;

/** git's name for the empty tree, the old side of a root commit. */
export const EMPTY_TREE_HASH = "4b825dc642cb6eb9a060e54bf8d69288fbee4904";


function CommitDetailView() {
  const { t } = useTranslation();
  // A commit's files and diff that come in while the user flies through the history
  // (its first commit is selected as it opens) are drawn once the flight is over.
  const { currentRepo, selectedCommit, commitFiles, selectedDiffFile, collapsedDiffFolders, isLoadingFiles, isLoadingFileDiff, currentDiff } =
    useHeldWhileHistoryFlies(useRepoFields(DETAIL_FIELDS));
  const settings = useSettingsStore();
  const [viewMode, setViewMode] = useState<DiffViewMode>(() => (useSettingsStore.getState().defaultDiffView === "side-by-side" ? "side-by-side" : "inline"));

  const additions = commitFiles.reduce((s, f) => s + f.additions, 0);
  const deletions = commitFiles.reduce((s, f) => s + f.deletions, 0);

  if (settings.detailPanelCollapsed) {
    return (
      <div className="flex h-8 shrink-0 items-center gap-2 border-t border-border bg-toolbar px-3 text-xs text-text-muted" data-detail-collapsed>
        {selectedCommit && commitFiles.length > 0 ? (
          <span>
            {t("diff.fileCount", { count: commitFiles.length })} | <span dir="ltr">+{additions} -{deletions}</span>
          </span>
        ) : (
          <span>{t("commits.selectCommit")}</span>
        )}
        <button type="button" title={t("commits.expandDetail")} className="ms-auto rounded p-0.5 hover:text-text" onClick={() => settings.setDetailPanelCollapsed(false)}>
          <PanelBottomOpen size={14} />
        </button>
      </div>
    );
  }

  const splitter = (
    <Splitter direction="vertical" onResize={(d) => settings.setCommitListHeight(useSettingsStore.getState().commitListHeight + d)} onReset={() => settings.setCommitListHeight(300)} />
  );
  if (!selectedCommit) {
    return (
      <>
        {splitter}
        <div className="flex min-h-0 flex-1 flex-col items-center justify-center gap-2 border-t border-border text-text-muted">
          <span className="flex gap-2 opacity-40">
            <GitCommitHorizontal size={28} />
            <FileSearch size={28} />
          </span>
          <p className="text-sm">{t("commits.selectCommit")}</p>
        </div>
      </>
    );
  }

  const hash = selectedCommit.hash;
  const hasParents = selectedCommit.parents.length > 0;
  const isMerge = selectedCommit.parents.length > 1;
  const isAsset = selectedDiffFile !== null && isUassetPath(selectedDiffFile);
  const isImage = selectedDiffFile !== null && isImageFile(selectedDiffFile);
  const hasDiff = !!currentDiff && currentDiff.files.length > 0;
  const chooseMode = (mode: "inline" | "side-by-side") => {
    setViewMode(mode);
    settings.setDefaultDiffView(mode);
  };

  const body = () => {
    if (isAsset && currentRepo) {
      return <UassetDiffView repoPath={currentRepo.path} filePath={selectedDiffFile!} fileArgument={commitPathArgument(commitFiles, selectedDiffFile!)} oldRev={hasParents ? `${hash}^` : EMPTY_TREE_HASH} newRev={hash} />;
    }
    if (isImage && currentRepo) {
      return <ImageDiffView repoPath={currentRepo.path} filePath={selectedDiffFile!} fileArgument={commitPathArgument(commitFiles, selectedDiffFile!)} rev={hash} oldRev={hasParents ? `${hash}^` : undefined} />;
    }
    if (isLoadingFileDiff) {
      return (
        <div className="flex h-full items-center justify-center gap-2 text-sm text-text-muted">
          <Loader2 size={16} className="animate-spin" />
          {t("commits.loadingDiff")}
        </div>
      );
    }
    if (!hasDiff) {
      return (
        <div className="flex h-full flex-col items-center justify-center gap-2 text-text-muted">
          <FileSearch size={28} className="opacity-40" />
          <p className="text-sm">{commitFiles.length === 0 && !isLoadingFiles ? t("commits.noFileChanges") : "Select a file to view changes"}</p>
        </div>
      );
    }
    const View = viewMode === "side-by-side" ? SplitDiffView : InlineDiffView;
    return <View files={currentDiff!.files} showLineNumbers={settings.showLineNumbers} expandContextLines={settings.expandUnchangedLines} frameless />;
  };

  return (
    <>
      {splitter}
      <div className="flex min-h-0 flex-1 border-t border-border" data-commit-detail>
        <div className="shrink-0 border-e border-border bg-sidebar" style={{ width: Math.min(400, Math.max(150, settings.fileTreeWidth)) }}>
          <CommitFileTree
            files={commitFiles}
            selectedFile={selectedDiffFile}
            collapsedFolders={collapsedDiffFolders}
            isLoading={isLoadingFiles}
            onToggleFolder={(p) => useRepoStore.getState().toggleDiffFolder(p)}
            onSelectFile={(p) => void useRepoStore.getState().fetchFileDiff(hash, p, isMerge)}
          />
        </div>
        <Splitter direction="horizontal" onResize={(d) => settings.setFileTreeWidth(useSettingsStore.getState().fileTreeWidth + d)} />
        <div className="flex min-w-0 flex-1 flex-col">
          {hasDiff && !isAsset && !isImage && (
            <div className="flex h-8 shrink-0 items-center gap-2 border-b border-border bg-toolbar px-3 text-xs">
              <span className="min-w-0 truncate font-mono text-text" dir="ltr">{showBidiControls(selectedDiffFile!)}</span>
              <span className="font-mono text-diff-added" dir="ltr">+{currentDiff!.stats.insertions}</span>
              <span className="font-mono text-diff-removed" dir="ltr">-{currentDiff!.stats.deletions}</span>
              <DiffModeSwitch mode={viewMode} onChange={chooseMode} inlineTitle="Inline view" className="ms-auto" />
              <button type="button" title={t("commits.collapseDetail")} className="rounded p-0.5 text-text-muted hover:text-text" onClick={() => settings.setDetailPanelCollapsed(true)}>
                <PanelBottomClose size={14} />
              </button>
            </div>
          )}
          <div className="min-h-0 flex-1" dir="ltr">
            {body()}
          </div>
        </div>
      </div>
    </>
  );
}

/** Takes nothing from the history list, so scrolling the list never draws the files and diff again. */
export const CommitDetail = memo(CommitDetailView);
