// The "local" tab of the main panel: the staged, unstaged and untracked
// trees, the selected file's diff with its hunk buttons, and the commit box.
import { useDeferredValue, useMemo, useState, type MouseEvent } from "react";
import { useTranslation } from "react-i18next";
import {
  apiConflictFileHoldsEdits,
  apiGetHeadCommitMessage,
  apiListMergeAbortWouldDrop,
  apiListHunkWouldDrop,
  apiListStageWouldDrop,
  apiListUnstageWouldDrop,
  apiMarkResolvedQuestion,
  type MarkResolvedQuestion,
} from "../../git/gitApi";
import type { StagingActions } from "../../git/diff/stagingActions";
import { showDesktopOpenFailure } from "../../git/desktopOpenFailure";
import { useRepoStore } from "../../git/repoStore";
import { localPathArgument } from "../../git/pathArgument";
import { useRepoFields } from "../../git/useRepoFields";
import { failureAt } from "../../git/failurePlace";
import type { ConflictSide, LocalFileList } from "../../git/repoTypes";
import { openUrl } from "../../lib/plugins";
import { openInEditor, showInFileExplorer } from "../../settings/desktopApi";
import { useSettingsStore } from "../../settings/settingsStore";
import { ContextMenu } from "../../controls/ContextMenu";
import { askBeforeDropping, type StagedDropQuestion } from "./askBeforeDropping";
import { ChangesList } from "./ChangesList";
import { CommitBox } from "./CommitBox";
import {
  AbortMergeDialog,
  StagedDropsDialog,
  DeleteUntrackedDialog,
  DiscardAllDialog,
  DiscardFileDialog,
  DiscardHunkDialog,
  MarkResolvedDialog,
  TakeSideOverEditsDialog,
  type HunkTarget,
} from "./LocalChangesDialogs";
import { LocalDiffPane } from "./LocalDiffPane";
import { localFileMenuItems, type LocalFileMenuTarget } from "./localFileMenuItems";
import { OperationBanner } from "../toolbar/OperationBanner";
import { KeptWorkNotice } from "./KeptWorkNotice";
import { ErrorStrip } from "../toolbar/ErrorStrip";
import { SecretFindingsPanel } from "../../secrets/SecretFindingsPanel";
import { useFindingsFold } from "../../secrets/useFindingsFold";
import { useUntrackedInTheWay } from "../../git/untrackedInTheWay";
import { closeOwn } from "../../controls/closeOwn";

interface FileMenu extends LocalFileMenuTarget {
  status: string;
  position: { x: number; y: number };
}

function Placeholder({ second }: { second: string }) {
  const { t } = useTranslation();
  return (
    <div className="flex h-full flex-col items-center justify-center gap-1 text-text-muted" data-testid="local-placeholder">
      <p className="text-sm">{t("localChanges.noLocalChanges")}</p>
      <p className="text-xs">{second}</p>
    </div>
  );
}

/** The store fields this view draws from. */
const LOCAL_CHANGES_FIELDS = [
  "abortCherryPick", "abortMerge", "abortRebase", "abortRevert", "addToGitignore", "amendCommit",
  "abortAm", "continueAm", "continueCherryPick", "continueRebase", "createCommit", "currentRepo", "deleteUntrackedFiles",
  "discardAllUnstaged", "discardFileChanges", "discardHunk", "error", "errorPlace", "fetchRepoState", "fullFileContent", "isLoading", "isLoadingLocalDiff",
  "lfsLocks", "lfsStatus", "localFileDiff", "lockLfsFile", "repoOperationState", "secretFindings",
  "selectLocalFile", "selectedLocalFile", "selectedLocalList", "setError", "stageAllFiles", "stageFile",
  "stashSingleFile", "submodules", "takeConflictSide", "unlockLfsFile", "unstageAllFiles", "unstageFile", "workingDirStatus",
] as const;

/** The hunk buttons of the selected file: they act on the list the file was picked from. */
export function hunkActionsFor(
  file: string | null,
  list: LocalFileList | null,
  handlers: { unstage(i: number, h: string): void; stage(i: number, h: string): void; discard(i: number, h: string): void },
): StagingActions | undefined {
  if (!file || !list || list === "untracked" || list === "conflicted") return undefined;
  if (list === "staged") return { mode: "staged", onUnstage: handlers.unstage };
  return { mode: "unstaged", onStage: handlers.stage, onDiscard: handlers.discard };
}

export function LocalChangesPanel() {
  const { t } = useTranslation();
  const s = useRepoFields(LOCAL_CHANGES_FIELDS);
  const localError = failureAt("localChanges", s);
  const externalEditor = useSettingsStore((st) => st.externalEditor);
  const customEditorCommand = useSettingsStore((st) => st.customEditorCommand);
  const [menu, setMenu] = useState<FileMenu | null>(null);
  const [discardFile, setDiscardFile] = useState<string | null>(null);
  const [discardAllOpen, setDiscardAllOpen] = useState(false);
  const [discardHunk, setDiscardHunk] = useState<HunkTarget | null>(null);
  const [deleteFile, setDeleteFile] = useState<string | null>(null);
  const [discardBusy, setDiscardBusy] = useState(false);
  const [deleteBusy, setDeleteBusy] = useState(false);
  const [abortMergeDrops, setAbortMergeDrops] = useState<string[] | null>(null);
  // An unstage, a stage or a hunk that drops staged content kept nowhere else, waiting for the user's word.
  const [stagedDrops, setStagedDrops] = useState<StagedDropQuestion | null>(null);
  const [takeOverEdits, setTakeOverEdits] = useState<{ path: string; side: ConflictSide } | null>(null);
  const [resolveQuestion, setResolveQuestion] = useState<{ path: string; question: Exclude<MarkResolvedQuestion, "none"> } | null>(null);

  const repoPath = s.currentRepo?.path ?? null;
  const fileInTheWay = useUntrackedInTheWay(repoPath, discardFile !== null, discardFile === null ? undefined : localPathArgument(s.workingDirStatus, discardFile));
  const allInTheWay = useUntrackedInTheWay(repoPath, discardAllOpen);
  const usesLfs = s.lfsStatus?.repo_uses_lfs === true;
  const file = s.selectedLocalFile;
  // Made once, so a redraw of the panel alone (a menu opening, the busy state) leaves the long lists as they are.
  const listActions = useMemo(() => {
    const store = () => useRepoStore.getState();
    // What the back-end says of a conflicted file before it is settled; none when there is no
    // repository or the file could not be read, which the error line then says.
    const askAbout = async <T,>(path: string, ask: (repo: string, file: string) => Promise<T>): Promise<T | undefined> => {
      const repo = store().currentRepo?.path;
      if (!repo) return undefined;
      try {
        return await ask(repo, localPathArgument(store().workingDirStatus, path));
      } catch (failure) {
        store().setError(failure instanceof Error ? failure.message : String(failure), "localChanges");
        return undefined;
      }
    };
    // A file whose staging as it stands would put git's markers, mine alone (their side
    // dropped) or a merge of two LFS pointers into the merge is staged only once the user said so.
    const resolve = async (path: string) => {
      const question = await askAbout(path, apiMarkResolvedQuestion);
      if (question === undefined) return;
      if (question !== "none") setResolveQuestion({ path, question });
      else await store().stageFile(path);
    };
    // A side replaces the file: edits made in it since git wrote it are named first.
    const takeSide = async (path: string, side: ConflictSide) => {
      const edits = await askAbout(path, apiConflictFileHoldsEdits);
      if (edits === undefined) return;
      if (edits) setTakeOverEdits({ path, side });
      else await store().takeConflictSide(path, side);
    };
    // Staged content in no commit and not on disk is named before an index write drops it.
    const listed = (list: (repo: string) => Promise<string[]>) => async () => {
      const repo = store().currentRepo?.path;
      return repo ? list(repo) : [];
    };
    const scopeOf = (path: string | null) => (path === null ? undefined : localPathArgument(store().workingDirStatus, path));
    // A file, a folder or everything (null): unstaging puts the last commit's version in the index,
    // dropping whole staged versions; staging puts the working file there, replacing staged lines.
    const wholeFiles =
      (kind: "unstage" | "stage", list: (repo: string, scope?: string) => Promise<string[]>, all: (dropping?: string[]) => Promise<void>, one: (path: string, dropping?: string[]) => Promise<void>) =>
      (path: string | null) =>
        askBeforeDropping(kind, listed((repo) => list(repo, scopeOf(path))), (dropping) => (path === null ? all(dropping) : one(path, dropping)), setStagedDrops);
    const unstage = wholeFiles("unstage", apiListUnstageWouldDrop, (d) => store().unstageAllFiles(d), (p, d) => store().unstageFile(p, d));
    const stage = wholeFiles("stage", apiListStageWouldDrop, (d) => store().stageAllFiles(d), (p, d) => store().stageFile(p, d));
    const hunk = (path: string, hunkIndex: number, header: string, unstaging: boolean) =>
      askBeforeDropping(
        "hunk",
        listed((repo) => apiListHunkWouldDrop(repo, localPathArgument(store().workingDirStatus, path), hunkIndex, header, unstaging)),
        (dropping) => (unstaging ? store().unstageHunk(path, hunkIndex, header, dropping) : store().stageHunk(path, hunkIndex, header, dropping)),
        setStagedDrops,
      );
    return {
      resolve,
      takeSide,
      unstage,
      stage,
      hunk,
      onSelect: (path: string, list: LocalFileList) => void store().selectLocalFile(path, list),
      onStage: (path: string) => void stage(path),
      onUnstage: (path: string) => void unstage(path),
      onStageAll: () => void stage(null),
      onUnstageAll: () => void unstage(null),
      onDiscard: (path: string) => setDiscardFile(path),
      onDiscardAll: () => setDiscardAllOpen(true),
      onFileMenu: (path: string, list: LocalFileList, fileStatus: string, e: MouseEvent) =>
        setMenu({ path, list, status: fileStatus, argument: localPathArgument(store().workingDirStatus, path), position: { x: e.clientX, y: e.clientY } }),
      onLock: (path: string) => void store().lockLfsFile(path).catch(() => {}),
      onUnlock: (path: string) => void store().unlockLfsFile(path, false).catch(() => {}),
      onResolve: (path: string) => void resolve(path),
      onTakeSide: (path: string, side: ConflictSide) => void takeSide(path, side),
      onOpenSubmodule: (path: string) =>
        void store()
          .openSubmodule(path)
          .catch((f: unknown) => store().setError(f instanceof Error ? f.message : String(f), "localChanges")),
    };
  }, []);
  const stagingActions = useMemo(
    () =>
      hunkActionsFor(file, s.selectedLocalList, {
        unstage: (i, h) => void listActions.hunk(file!, i, h, true),
        stage: (i, h) => void listActions.hunk(file!, i, h, false),
        discard: (i, h) => setDiscardHunk({ path: file!, hunkIndex: i, header: h }),
      }),
    [file, s.selectedLocalList, listActions],
  );
  const submodules = useMemo(() => new Map(s.submodules.map((m) => [m.path, m.status === "modified"])), [s.submodules]);

  // The lists follow a new status in a render that yields to the page every few milliseconds.
  const listStatus = useDeferredValue(s.workingDirStatus);
  const status = s.workingDirStatus;
  const operation = s.repoOperationState;
  const runDiscard = async (action: () => Promise<void>, close: () => void) => {
    setDiscardBusy(true);
    try {
      await action();
    } catch {
      // The store keeps the failure in its error, which the strip above shows.
    } finally {
      setDiscardBusy(false);
      close();
    }
  };

  // Resolutions staged by hand are named before the abort throws them away. A list
  // that cannot be read names none: the abort is then refused if it would drop one.
  const askAbortMerge = async () => {
    const drops = repoPath ? await apiListMergeAbortWouldDrop(repoPath).catch(() => []) : [];
    if (drops.length > 0) setAbortMergeDrops(drops);
    else await s.abortMerge([]);
  };

  // The error strip and the banner stand whatever the tree holds: an operation
  // resolved back to HEAD leaves a clean tree and is still git's to finish.
  const strips = (
    <>
      {localError && <ErrorStrip error={localError} onDismiss={() => s.setError(null)} />}
      {operation && (
        <OperationBanner
          operationState={operation}
          onAbortMerge={() => void askAbortMerge()}
          onAbortRebase={() => void s.abortRebase()}
          onContinueRebase={() => void s.continueRebase().catch(() => {})}
          onAbortAm={() => void s.abortAm()}
          onContinueAm={() => void s.continueAm().catch(() => {})}
          onAbortCherryPick={() => void s.abortCherryPick()}
          onContinueCherryPick={() => void s.continueCherryPick().catch(() => {})}
          onAbortRevert={() => void s.abortRevert()}
          onCheckAgain={() => void s.fetchRepoState()}
          isLoading={s.isLoading}
        />
      )}
      <KeptWorkNotice />
      {resolveQuestion && (
        <MarkResolvedDialog
          path={resolveQuestion.path}
          question={resolveQuestion.question}
          submodule={status?.conflicted?.find((f) => f.path === resolveQuestion.path)?.conflict_content === "submodule"}
          busy={discardBusy}
          onCancel={closeOwn(setResolveQuestion, resolveQuestion)}
          onConfirm={() => void runDiscard(() => s.stageFile(resolveQuestion.path), () => setResolveQuestion(null))}
          onTakeSide={(side) =>
            void runDiscard(() => s.takeConflictSide(resolveQuestion.path, side), () => setResolveQuestion(null))
          }
        />
      )}
      {takeOverEdits && (
        <TakeSideOverEditsDialog
          path={takeOverEdits.path}
          side={takeOverEdits.side}
          busy={discardBusy}
          onCancel={() => setTakeOverEdits(null)}
          onConfirm={() => void runDiscard(() => s.takeConflictSide(takeOverEdits.path, takeOverEdits.side), () => setTakeOverEdits(null))}
        />
      )}
      {stagedDrops && (
        <StagedDropsDialog
          kind={stagedDrops.kind}
          files={stagedDrops.files}
          busy={discardBusy}
          onCancel={closeOwn(setStagedDrops, stagedDrops)}
          onConfirm={() => void runDiscard(() => stagedDrops.go(stagedDrops.files), () => setStagedDrops(null))}
        />
      )}
      {abortMergeDrops && (
        <AbortMergeDialog
          files={abortMergeDrops}
          busy={discardBusy}
          onCancel={closeOwn(setAbortMergeDrops, abortMergeDrops)}
          onConfirm={() => void runDiscard(() => s.abortMerge(abortMergeDrops), () => setAbortMergeDrops(null))}
        />
      )}
    </>
  );
  const conflictCount = status?.conflicted?.length ?? 0;
  // A merge is concluded by its commit, also when nothing is left to stage.
  const mergeAwaitsCommit = operation?.merge_in_progress === true && conflictCount === 0;
  const commitBox = (
    <CommitBox
      repoPath={repoPath ?? null}
      stagedCount={status?.staged.length ?? 0}
      onCommit={s.createCommit}
      onAmend={s.amendCommit}
      loadHeadMessage={() => (repoPath ? apiGetHeadCommitMessage(repoPath) : Promise.reject(new Error("no repository")))}
      isLoading={s.isLoading}
      blockedReason={conflictCount > 0 ? t("localChanges.commitBlockedByConflicts", { count: conflictCount }) : null}
      concludesMerge={mergeAwaitsCommit}
      preparedMessage={operation?.merge_message || null}
    />
  );
  const clean = !!status && status.staged.length + status.unstaged.length + status.untracked.length + conflictCount === 0;
  const [findingsOpen, setFindingsOpen] = useFindingsFold(repoPath, clean);
  if (!status || clean) {
    return (
      <div className="flex h-full min-h-0 flex-col" data-testid="local-changes">
        {strips}
        <div className="min-h-0 flex-1">
          <Placeholder second={t(status ? "localChanges.workingDirectoryClean" : "localChanges.makeChanges")} />
        </div>
        {mergeAwaitsCommit && commitBox}
      </div>
    );
  }

  const editor = externalEditor === "custom" ? customEditorCommand : externalEditor;
  const logFailure = (label: string) => (failure: unknown) => console.error(label, failure);

  const menuItems = menu
    ? localFileMenuItems(
        menu,
        repoPath,
        {
          stage: (p) => void listActions.stage(p),
          resolve: (p) => void listActions.resolve(p),
          takeSide: (p, side) => void listActions.takeSide(p, side),
          stageAll: () => void listActions.stage(null),
          unstage: (p) => void listActions.unstage(p),
          unstageAll: () => void listActions.unstage(null),
          discard: (p) => setDiscardFile(p),
          delete: (p) => setDeleteFile(p),
          ignore: (pattern) => void s.addToGitignore(pattern),
          stash: (p) => void s.stashSingleFile(p),
          open: (full, label) => void openUrl(full).catch(logFailure(label)),
          openInEditor: (full) => void openInEditor(editor, full).catch(showDesktopOpenFailure(t("sidebar.failedToOpenEditor"), "localChanges")),
          showInExplorer: (full) => void showInFileExplorer(full).catch(showDesktopOpenFailure(t("sidebar.failedToOpenFolder"), "localChanges")),
          copy: (text) => void navigator.clipboard.writeText(text).catch(logFailure("Failed to copy:")),
        },
        t,
      )
    : [];

  return (
    <div className="flex h-full min-h-0 flex-col" data-testid="local-changes">
      {strips}
      <SecretFindingsPanel
        findings={s.secretFindings}
        open={findingsOpen}
        onOpenChange={setFindingsOpen}
        onFileClick={(path) => void s.selectLocalFile(path)}
      />
      <div className="flex min-h-0 flex-1">
        <div className="w-2/5 min-w-0 border-e border-border">
          <ChangesList
            status={listStatus ?? status}
            selectedFile={file}
            selectedList={s.selectedLocalList}
            locks={usesLfs ? s.lfsLocks : null}
            submodules={submodules}
            {...listActions}
          />
        </div>
        <div className="min-w-0 flex-1 overflow-auto" data-testid="local-diff-pane">
          <LocalDiffPane
            diff={s.localFileDiff}
            selectedFile={file}
            selectedFileArgument={file ? localPathArgument(status, file) : undefined}
            isLoading={s.isLoadingLocalDiff}
            fullFileContent={s.fullFileContent}
            stagingActions={stagingActions}
            repoPath={repoPath}
            conflict={s.selectedLocalList === "conflicted" ? status.conflicted?.find((f) => f.path === file) : undefined}
            onTakeSide={file ? (side) => void listActions.takeSide(file, side) : undefined}
          />
        </div>
      </div>
      {commitBox}
      {menu && <ContextMenu items={menuItems} position={menu.position} onClose={closeOwn(setMenu, menu)} />}
      {discardFile !== null && (
        <DiscardFileDialog
          path={discardFile}
          inTheWay={fileInTheWay}
          busy={discardBusy}
          onCancel={closeOwn(setDiscardFile, discardFile)}
          onConfirm={() => void runDiscard(() => s.discardFileChanges(discardFile), () => setDiscardFile(null))}
        />
      )}
      {discardAllOpen && (
        <DiscardAllDialog
          count={status.unstaged.length}
          inTheWay={allInTheWay}
          busy={discardBusy}
          onCancel={() => setDiscardAllOpen(false)}
          onConfirm={() => void runDiscard(() => s.discardAllUnstaged(), () => setDiscardAllOpen(false))}
        />
      )}
      {discardHunk && (
        <DiscardHunkDialog
          target={discardHunk}
          busy={discardBusy}
          onCancel={closeOwn(setDiscardHunk, discardHunk)}
          onConfirm={() =>
            void runDiscard(() => s.discardHunk(discardHunk.path, discardHunk.hunkIndex, discardHunk.header), () => setDiscardHunk(null))
          }
        />
      )}
      {deleteFile !== null && (
        <DeleteUntrackedDialog
          path={deleteFile}
          busy={deleteBusy}
          onCancel={closeOwn(setDeleteFile, deleteFile)}
          onConfirm={async () => {
            setDeleteBusy(true);
            try {
              await s.deleteUntrackedFiles([deleteFile]);
            } catch (failure) {
              console.error("Failed to delete file:", failure);
            } finally {
              setDeleteBusy(false);
              setDeleteFile(null);
            }
          }}
        />
      )}
    </div>
  );
}
