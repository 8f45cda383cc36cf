// The repository store's actions that change the repository: each runs one
// command and then reads again what the command may have changed, as the table
// of changes (repoChanges.ts) says for it.
import { OPERATION_PLACE, type FailurePlace } from "./failurePlace";
import i18n from "../i18n";
import { errorText } from "../controls/errorText";
import { stashFailureText } from "./operationFailure";
import * as git from "./gitApi";
import { localFileDiffWhole, readFileWithChanges, readLocalFileDiff } from "./fileDiffParts";
import { helpers, newestRead, stillCurrent, type StoreGet, type StoreSet } from "./repoRuntime";
import type { LeavingTarget, LocalFileList, RepoEntry, RepoFields, RepoOperations } from "./repoTypes";
import { readsUserWaitsFor } from "./readsUserWaitsFor";
import { OPERATION_CHANGES, mayMoveHead, readsAfter, type ChangingOperation, type RepoChange } from "./repoChanges";
import { formatHunkHeader, shownHunkLines } from "./diff/hunkHeader";
import { localPathArgument } from "./pathArgument";
import { isNestedRepositoryPath } from "./nestedRepository";
import { isUassetPath } from "./packagePaths";
import { settledWhole } from "./conflictContent";
import { statusFromReply, withFileEntries } from "./fileStatusEntries";
import type { DiffResult, HunkOutcome, KeptWork, RepoInfo, WorkingDirStatus } from "./types";

interface OperationRules {
  /** The key of the fixed text for a failure that carries no message. */
  failure: string;
  /** Sets `isLoading` (and clears `error`) while it runs. */
  busy?: boolean;
  /** Fails in turn with the stored text, for the dialog that started it. */
  rethrow?: boolean;
  /** What runs after a failure, before its text is stored. */
  afterFailure?: () => Promise<void>;
  /** Words a failure the back-end marks (a stash applied in part) for the user. */
  describe?: (text: string) => string;
  /** Where the failure shows. */
  place: FailurePlace;
}

function listHolds(status: WorkingDirStatus | null, list: LocalFileList, path: string): boolean {
  if (!status) return false;
  if (list === "untracked") return status.untracked.includes(path);
  return (status[list] ?? []).some((f) => f.path === path);
}

/**
 * The list whose diff a selected file shows: the first preferred list that
 * still holds it, else staged, unstaged or untracked, whichever holds it first.
 */
export function localListOf(
  path: string,
  status: WorkingDirStatus | null,
  preferred: (LocalFileList | null | undefined)[],
): LocalFileList {
  const order: LocalFileList[] = ["staged", "unstaged", "untracked", "conflicted"];
  for (const list of [...preferred, ...order]) {
    if (list && listHolds(status, list, path)) return list;
  }
  return preferred.find((l): l is LocalFileList => !!l) ?? "unstaged";
}

export function createRepoOperations(set: StoreSet, get: StoreGet): RepoOperations {
  const { beginBusy, report, currentPath } = helpers(set, get);

  /** Runs `command` on the current repository, then `after`; applies the failure rules; true on success. */
  const attempt = async (
    rules: OperationRules,
    command: (path: string) => Promise<unknown>,
    after: (path: string) => Promise<void>,
  ): Promise<boolean> => {
    const path = currentPath();
    if (path === null) return false;
    const live = stillCurrent();
    const end = rules.busy ? beginBusy(true) : () => {};
    try {
      await command(path);
      // The failure shown last is cleared by this success; the reads that follow may show their own.
      if (live()) set({ error: null, succeededOperations: get().succeededOperations + 1 });
      await after(path);
      return true;
    } catch (failure) {
      const given = errorText(failure, i18n.t(rules.failure));
      const text = rules.describe ? rules.describe(given) : given;
      if (rules.afterFailure) await rules.afterFailure();
      report(live, text, rules.place);
      if (rules.rethrow) throw new Error(text);
      return false;
    } finally {
      end();
    }
  };
  const operate = async (...args: Parameters<typeof attempt>): Promise<void> => {
    await attempt(...args);
  };

  /** Asks for the repository's info and lays the chosen fields over `currentRepo` while it is still current. */
  const updateCurrentRepo = async (
    path: string,
    pick: (info: RepoInfo) => Partial<RepoEntry>,
    extra: (info: RepoInfo) => Partial<RepoFields> = () => ({}),
  ) => {
    const live = stillCurrent();
    const info = await git.apiGetRepoInfo(path);
    const current = get().currentRepo;
    if (!live() || !current) return;
    const picked = pick(info);
    // The repository list's changes dot follows what git says now.
    const repositories =
      picked.isDirty === undefined ? get().repositories : get().repositories.map((r) => (r.id === current.id ? { ...r, isDirty: picked.isDirty! } : r));
    set({ currentRepo: { ...current, ...picked }, repositories, ...extra(info) });
  };
  /** What a command gets for a working-tree file the lists show as `shown` (a name that is not UTF-8 goes as its bytes). */
  const argument = (shown: string) => localPathArgument(get().workingDirStatus, shown);
  const renamedConflict = (shown: string) => get().workingDirStatus?.conflicted?.some((f) => f.path === shown && f.renames) === true;

  const dirtyFlag = (path: string) => updateCurrentRepo(path, (info) => ({ isDirty: info.is_dirty }));

  /** Reads again what `changes` may have changed; where HEAD may have moved, the current branch's name and changes dot too. */
  const readAgain = (changes: readonly RepoChange[]) =>
    readsUserWaitsFor(async () => {
      for (const name of readsAfter(changes)) await get()[name]();
      const path = currentPath();
      if (path === null || !mayMoveHead(changes)) return;
      try {
        await updateCurrentRepo(path, (info) => ({ currentBranch: info.current_branch, isDirty: info.is_dirty }));
      } catch (failure) {
        console.error("Failed to read the current branch:", failure);
      }
    });

  /** Runs operation `name`'s command, then reads again what the table says it changes (and what it changed on failing), then `then`. */
  const change = (
    name: ChangingOperation,
    rules: Omit<OperationRules, "afterFailure" | "place">,
    command: (path: string) => Promise<unknown>,
    then: (path: string) => Promise<void> | void = () => {},
  ): Promise<boolean> => {
    const changes: { done: readonly RepoChange[]; failed?: readonly RepoChange[] } = OPERATION_CHANGES[name];
    const failed = changes.failed;
    return attempt({ ...rules, place: OPERATION_PLACE[name], afterFailure: failed ? () => readAgain(failed) : undefined }, command, async (path) => {
      await readAgain(changes.done);
      await then(path);
    });
  };
  const keepRemovedTag = (name: string, hash: string) => set({ removedRef: { kind: "tag", name, hash } });
  /** An abort's reply: the stash entry it kept work in (shown until dismissed), or null (no notice). */
  const keepWork = (keptWork: KeptWork | null) => set({ keptWork });
  const changeQuietly = async (...args: Parameters<typeof change>): Promise<void> => {
    await change(...args);
  };
  /**
   * Holds a move of HEAD back, for the user to choose, when it would leave commits of
   * a detached HEAD on no branch (git names them only afterwards). A failed
   * look goes on to the checkout: git's own checkout is never blocked by it.
   */
  const holdsLooseCommits = async (target: LeavingTarget): Promise<boolean> => {
    const path = currentPath();
    if (path === null) return false;
    // The commit HEAD moves to keeps its own history: only what it does not hold is lost.
    const movesTo = target.kind === "newBranch" ? (target.from ?? "HEAD") : target.name;
    try {
      const found = await git.apiListCommitsOnlyOnHead(path, movesTo);
      if (!found || found.count === 0) return false;
      set({ leavingDetached: { target, found } });
      return true;
    } catch (failure) {
      console.error("Failed to list the commits only HEAD holds:", failure);
      return false;
    }
  };
  /**
   * The branch list and the current branch as git has them now: a rebase that
   * stopped leaves HEAD detached, and the sidebar says so instead of naming the
   * branch it started from.
   */
  const headState = async () => {
    const path = currentPath();
    if (path === null) return;
    await get().fetchBranches();
    try {
      await updateCurrentRepo(path, (info) => ({ currentBranch: info.current_branch, isDirty: info.is_dirty }));
    } catch (failure) {
      console.error("Failed to read the current branch:", failure);
    }
  };

  /**
   * Shows what a hunk command left, as its reply says: the file's entries in the
   * lists and, while the pane shows the file, git's new diff of it (its rest read
   * in parts, as a selected file's). The list shown follows the file as the reply's
   * diff does; a file no list holds leaves the pane.
   */
  const showHunkOutcome = async (filePath: string, outcome: HunkOutcome, scanSecrets: boolean) => {
    const live = stillCurrent();
    const status = withFileEntries(get().workingDirStatus, filePath, statusFromReply(outcome.status));
    if (!status) {
      await get().fetchWorkingDirStatus({ scanSecrets });
      if (live() && get().selectedLocalFile === filePath) await get().selectLocalFile(filePath);
      return;
    }
    // Read after the hunk was applied: newer than any status read still on its way.
    newestRead("fetchWorkingDirStatus");
    const list: LocalFileList = outcome.staged ? "staged" : "unstaged";
    const shownHere = get().selectedLocalFile === filePath;
    const showsDiff = shownHere && listHolds(status, list, filePath) && outcome.diff.diff.files.length > 0;
    // The lists and the pane change in one update, so the window draws them once.
    const pane = { selectedLocalList: list, isLoadingLocalDiff: false, fullFileContent: null, localFileDiff: outcome.diff.diff };
    set(showsDiff ? { workingDirStatus: status, ...pane } : { workingDirStatus: status });
    if (scanSecrets) void get().runSecretDetection();
    if (!shownHere) return;
    if (!listHolds(status, list, filePath)) return void (await get().followLocalSelection());
    // A change without lines (a mode alone) is shown as the file's content with its changes.
    if (outcome.diff.diff.files.length === 0) return void (await get().selectLocalFile(filePath, list));
    if (!outcome.diff.rest) return;
    // A long diff's first part shows; its rest is read in parts, as a selected file's.
    const stillShown = () => live() && get().selectedLocalFile === filePath && get().selectedLocalList === list;
    try {
      const whole = await localFileDiffWhole(outcome.diff, { wanted: stillShown });
      if (whole && stillShown()) set({ localFileDiff: whole });
    } catch (failure) {
      if (stillShown()) set({ error: errorText(failure, i18n.t("diff.failedToGetFileDiff")), errorPlace: "localChanges" });
    }
  };

  const hunkAction =
    (command: typeof git.apiStageHunk, failure: string, kind: "stage" | "unstage" | "discard") =>
    (filePath: string, hunkIndex: number, header: string, dropping?: string[]) => {
      const reload = async () => {
        await get().fetchWorkingDirStatus();
        await get().selectLocalFile(filePath);
      };
      // Staging and unstaging leave the working tree's diff against HEAD as it was, so
      // its secret scan stands; without a commit yet, that scan reads the staged diff.
      const scanSecrets = () => kind === "discard" || get().commits.length === 0;
      // The lines the panel shows go along, so an edit made inside the hunk since is refused.
      const { localFileDiff, selectedLocalFile } = get();
      const hunk = selectedLocalFile === filePath ? localFileDiff?.files[0]?.hunks[hunkIndex] : undefined;
      const lines = hunk && formatHunkHeader(hunk) === header ? shownHunkLines(hunk) : undefined;
      let outcome: HunkOutcome | undefined;
      return operate(
        { failure, place: "localChanges", afterFailure: reload },
        async (path) => {
          outcome = await command(path, argument(filePath), hunkIndex, header, lines, dropping);
        },
        async () => {
          if (outcome) await showHunkOutcome(filePath, outcome, scanSecrets());
        },
      );
    };

  /** The commit of the stash entry the user saw at `index`, so a changed list is refused. */
  const listedStashHash = (index: number) => get().stashes.find((s) => s.index === index)?.hash || undefined;

  const heldByAnyList = (status: WorkingDirStatus | null, path: string) =>
    !!status && (["staged", "unstaged", "untracked", "conflicted"] as LocalFileList[]).some((list) => listHolds(status, list, path));
  const leavePane = () => set({ selectedLocalFile: null, selectedLocalList: null, localFileDiff: null, fullFileContent: null });

  /** The right pane follows the tree a commit left: a file committed whole leaves it, one still changed shows its new diff. */
  const reselectAfterCommit = async (path: string) => {
    const { currentRepo, selectedLocalFile, workingDirStatus } = get();
    if (!selectedLocalFile || currentRepo?.path !== path) return;
    if (heldByAnyList(workingDirStatus, selectedLocalFile)) await get().selectLocalFile(selectedLocalFile);
    else leavePane();
  };


  // The failure the current selection's read put on the error strip, if it is still there.
  let selectionFailure: string | null = null;

  return {
    async selectLocalFile(filePath, requested) {
      const { currentRepo, workingDirStatus, selectedLocalFile, selectedLocalList } = get();
      if (!currentRepo) return;
      const list = localListOf(filePath, workingDirStatus, [
        requested,
        selectedLocalFile === filePath ? selectedLocalList : null,
      ]);
      const staged = list === "staged";
      const untracked = list === "untracked";
      const live = stillCurrent();
      const stillSelected = () => live() && get().selectedLocalFile === filePath && get().selectedLocalList === list;
      // A failure the last selection's read left on the strip goes with that selection.
      if (selectionFailure !== null && get().error === selectionFailure) set({ error: null });
      selectionFailure = null;
      const conflict = list === "conflicted" ? workingDirStatus?.conflicted?.find((f) => f.path === filePath) : undefined;
      // Neither a nested repository, a package nor a conflict git could not merge by lines has a
      // text to read here: the pane says what the first is, shows the second by its asset
      // comparison, which reads its own sides (a package whose companion alone changed has no diff
      // of its own, and its bytes are refused as binary), and offers the third's two sides.
      if ((untracked && isNestedRepositoryPath(filePath)) || isUassetPath(filePath) || settledWhole(conflict?.conflict_content)) {
        set({ selectedLocalFile: filePath, selectedLocalList: list, isLoadingLocalDiff: false, localFileDiff: null, fullFileContent: null });
        return;
      }
      // Another file's diff never stands in the pane while this one's is read, nor after its read failed.
      const other = selectedLocalFile !== filePath || selectedLocalList !== list;
      set({ selectedLocalFile: filePath, selectedLocalList: list, isLoadingLocalDiff: true, ...(other ? { localFileDiff: null, fullFileContent: null } : {}) });
      const end = () => {
        if (stillSelected()) set({ isLoadingLocalDiff: false });
      };
      try {
        // A file with a diff shows the diff alone; its whole content is read only without one.
        let diff: DiffResult | null = null;
        if (!untracked) {
          try {
            diff = await readLocalFileDiff(currentRepo.path, argument(filePath), staged, {
              // A long diff shows its first part while the rest is read.
              onHead: (head) => {
                if (stillSelected()) set({ localFileDiff: head, fullFileContent: null });
              },
              wanted: stillSelected,
            });
          } catch {
            diff = null;
          }
          if (!stillSelected()) return;
          if (diff && diff.files.length > 0) {
            set({ localFileDiff: diff, fullFileContent: null });
            return;
          }
        }
        const content = await readFileWithChanges(currentRepo.path, argument(filePath), staged, {
          // A long file shows its first lines while the rest is read.
          onHead: (head) => {
            if (stillSelected()) set({ fullFileContent: head, localFileDiff: diff });
          },
          wanted: stillSelected,
        });
        if (content && stillSelected()) set({ fullFileContent: content, localFileDiff: diff });
      } catch (failure) {
        if (stillSelected()) {
          selectionFailure = errorText(failure, i18n.t("diff.failedToGetFileDiff"));
          set({ error: selectionFailure, errorPlace: "localChanges" });
        }
      } finally {
        end();
      }
    },

    // A conflict marked resolved moves to the staged list, a staged file committed
    // elsewhere leaves the lists: the pane never keeps a diff of a list that no longer holds the file.
    async followLocalSelection() {
      const { currentRepo, selectedLocalFile, selectedLocalList, workingDirStatus } = get();
      if (!currentRepo || !selectedLocalFile || !selectedLocalList || !workingDirStatus) return;
      if (listHolds(workingDirStatus, selectedLocalList, selectedLocalFile)) return;
      if (heldByAnyList(workingDirStatus, selectedLocalFile)) await get().selectLocalFile(selectedLocalFile);
      else leavePane();
    },

    // Another program may have edited the shown file while the window was in the
    // background: a hunk action must act on what the pane shows, so the pane shows what is there.
    async reloadShownLocalFile() {
      const { currentRepo, selectedLocalFile, selectedLocalList, localFileDiff } = get();
      if (!currentRepo || !selectedLocalFile || !selectedLocalList) return;
      if (!localFileDiff) return void (await get().selectLocalFile(selectedLocalFile));
      const live = stillCurrent();
      const unchanged = () => live() && get().selectedLocalFile === selectedLocalFile && get().localFileDiff === localFileDiff;
      let now: DiffResult | null;
      try {
        now = await readLocalFileDiff(currentRepo.path, argument(selectedLocalFile), selectedLocalList === "staged", { wanted: unchanged });
      } catch {
        now = null;
      }
      if (!unchanged()) return;
      if (!now || JSON.stringify(now.files) !== JSON.stringify(localFileDiff.files)) await get().selectLocalFile(selectedLocalFile);
    },

    refreshHead: headState,
    readAgain,
    // A conflicted row that stands for renamed paths settles them all at once, whichever button asked.
    stageFile: (filePath, dropping) =>
      changeQuietly("stageFile", { failure: "localChanges.failedToStageFile" }, (p) =>
        renamedConflict(filePath) ? git.apiSettleConflictRename(p, argument(filePath), "both") : git.apiStageFile(p, argument(filePath), dropping),
      ),
    takeConflictSide: (filePath, side) =>
      changeQuietly("takeConflictSide", { failure: "localChanges.failedToTakeSide" }, (p) =>
        renamedConflict(filePath) ? git.apiSettleConflictRename(p, argument(filePath), side) : git.apiTakeConflictSide(p, argument(filePath), side),
      ),
    unstageFile: (filePath, dropping) =>
      changeQuietly("unstageFile", { failure: "localChanges.failedToUnstageFile" }, (p) => git.apiUnstageFile(p, argument(filePath), dropping)),
    stageAllFiles: (dropping) => changeQuietly("stageAllFiles", { failure: "localChanges.failedToStageAll" }, (p) => git.apiStageAll(p, dropping)),
    unstageAllFiles: (dropping) =>
      changeQuietly("unstageAllFiles", { failure: "localChanges.failedToUnstageAll" }, (p) => git.apiUnstageAll(p, dropping)),
    discardFileChanges: (filePath) =>
      changeQuietly("discardFileChanges", { failure: "localChanges.failedToDiscard" }, (p) => git.apiDiscardFileChanges(p, argument(filePath))),
    discardAllUnstaged: () =>
      changeQuietly("discardAllUnstaged", { failure: "localChanges.failedToDiscard", busy: true, rethrow: true }, git.apiDiscardAllChanges),
    stageHunk: hunkAction(git.apiStageHunk, "diff.failedToStageHunk", "stage"),
    unstageHunk: hunkAction(git.apiUnstageHunk, "diff.failedToUnstageHunk", "unstage"),
    discardHunk: hunkAction((p, f, i, h, lines) => git.apiDiscardHunk(p, f, i, h, lines), "diff.failedToDiscardHunk", "discard"),
    deleteUntrackedFiles: (paths) =>
      changeQuietly(
        "deleteUntrackedFiles",
        { failure: "localChanges.failedToDeleteUntracked" },
        (p) => git.apiDeleteUntrackedFiles(p, paths.map(argument)),
        dirtyFlag,
      ),
    createCommit: (message) =>
      change("createCommit", { failure: "localChanges.failedToCommit", busy: true }, (p) => git.apiCreateCommit(p, message), reselectAfterCommit),
    amendCommit: (message, expectedHead) =>
      change(
        "amendCommit",
        { failure: "localChanges.failedToAmend", busy: true },
        (p) => git.apiAmendCommit(p, message, expectedHead),
        reselectAfterCommit,
      ),
    addToGitignore: (pattern) =>
      changeQuietly("addToGitignore", { failure: "localChanges.failedToIgnore", busy: true }, (p) => git.apiAddToGitignore(p, pattern)),
    stashSingleFile: (filePath) =>
      changeQuietly("stashSingleFile", { failure: "localChanges.failedToStashFile", busy: true }, (p) => git.apiStashFile(p, argument(filePath))),

    checkoutBranch: async (name, leaveCommits) => {
      if (!leaveCommits && (await holdsLooseCommits({ kind: "branch", name }))) return;
      await changeQuietly(
        "checkoutBranch",
        { failure: "sidebar.failedToCheckoutBranch", busy: true, rethrow: true },
        (p) => git.apiCheckoutBranch(p, name),
        () => set({ selectedBranch: get().currentRepo?.currentBranch ?? null }),
      );
    },
    createBranch: async (name, from, leaveCommits) => {
      if (!leaveCommits && (await holdsLooseCommits({ kind: "newBranch", name, from }))) return;
      await changeQuietly(
        "createBranch",
        { failure: "dialogs.failedToCreateBranch", busy: true, rethrow: true },
        (p) => git.apiCreateBranch(p, name, from, true),
        () => set({ selectedBranch: name }),
      );
    },
    deleteBranch: (name, force) =>
      changeQuietly(
        "deleteBranch",
        { failure: "sidebar.failedToDeleteBranch", busy: true, rethrow: true },
        async (p) => set({ removedRef: { kind: "branch", name, hash: await git.apiDeleteBranch(p, name, force) } }),
        () => {
          if (get().selectedBranch === name) set({ selectedBranch: get().currentRepo?.currentBranch ?? null });
        },
      ),
    renameBranch: (oldName, newName) =>
      changeQuietly(
        "renameBranch",
        { failure: "sidebar.failedToRenameBranch", busy: true, rethrow: true },
        (p) => git.apiRenameBranch(p, oldName, newName),
        (p) => updateCurrentRepo(p, (info) => ({ currentBranch: info.current_branch })),
      ),
    mergeBranch: (name) =>
      changeQuietly("mergeBranch", { failure: "sidebar.failedToMergeBranch", busy: true, rethrow: true }, (p) => git.apiMergeBranch(p, name)),
    abortMerge: (dropping) =>
      changeQuietly("abortMerge", { failure: "conflicts.failedToAbortMerge", busy: true }, async (p) => keepWork(await git.apiAbortMerge(p, dropping))),
    rebaseBranch: (onto) =>
      changeQuietly("rebaseBranch", { failure: "sidebar.failedToRebaseBranch", busy: true, rethrow: true }, (p) => git.apiRebaseBranch(p, onto)),
    abortRebase: () => changeQuietly("abortRebase", { failure: "conflicts.failedToAbortRebase", busy: true }, async (p) => keepWork(await git.apiAbortRebase(p))),
    continueRebase: () =>
      changeQuietly("continueRebase", { failure: "conflicts.failedToContinueRebase", busy: true, rethrow: true }, git.apiContinueRebase),
    abortAm: () => changeQuietly("abortAm", { failure: "conflicts.failedToAbortAm", busy: true }, async (p) => keepWork(await git.apiAbortAm(p))),
    continueAm: () =>
      changeQuietly("continueAm", { failure: "conflicts.failedToContinueAm", busy: true, rethrow: true }, git.apiContinueAm),
    cherryPick: (hash, mainline) =>
      changeQuietly(
        "cherryPick",
        { failure: "contextMenu.failedToCherryPick", busy: true, rethrow: true },
        (p) => git.apiCherryPick(p, hash, mainline),
      ),
    abortCherryPick: () =>
      changeQuietly("abortCherryPick", { failure: "conflicts.failedToAbortCherryPick", busy: true }, async (p) =>
        keepWork(await git.apiAbortCherryPick(p)),
      ),
    continueCherryPick: () =>
      changeQuietly(
        "continueCherryPick",
        { failure: "conflicts.failedToContinueCherryPick", busy: true, rethrow: true },
        git.apiContinueCherryPick,
      ),
    revertCommit: (hash, mainline) =>
      changeQuietly(
        "revertCommit",
        { failure: "contextMenu.failedToRevert", busy: true, rethrow: true },
        (p) => git.apiRevertCommit(p, hash, mainline),
      ),
    abortRevert: () => changeQuietly("abortRevert", { failure: "conflicts.failedToAbortRevert", busy: true }, async (p) => keepWork(await git.apiAbortRevert(p))),
    resetToCommit: async (hash, mode, leaveCommits) => {
      if (!leaveCommits && (await holdsLooseCommits({ kind: "reset", name: hash, mode }))) return;
      await changeQuietly(
        "resetToCommit",
        { failure: "contextMenu.failedToReset", busy: true, rethrow: true },
        async (p) => set({ removedRef: { kind: "reset", name: mode, hash: await git.apiResetToCommit(p, hash, mode) } }),
      );
    },
    checkoutCommit: async (hash, leaveCommits) => {
      if (!leaveCommits && (await holdsLooseCommits({ kind: "commit", name: hash }))) return;
      await changeQuietly(
        "checkoutCommit",
        { failure: "contextMenu.failedToCheckoutCommit", busy: true, rethrow: true },
        (p) => git.apiCheckoutCommit(p, hash),
        () => set({ selectedBranch: get().currentRepo?.currentBranch ?? null }),
      );
    },
    continueLeavingDetached: async () => {
      const held = get().leavingDetached;
      if (!held) return;
      set({ leavingDetached: null });
      const target = held.target;
      if (target.kind === "branch") await get().checkoutBranch(target.name, true);
      else if (target.kind === "commit") await get().checkoutCommit(target.name, true);
      else if (target.kind === "newBranch") await get().createBranch(target.name, target.from, true);
      else await get().resetToCommit(target.name, target.mode, true);
    },
    dismissLeavingDetached: () => set({ leavingDetached: null }),
    undoRemovedRef: async () => {
      const removed = get().removedRef;
      if (!removed) return;
      if (removed.kind === "tag")
        await changeQuietly("restoreTag", { failure: "sidebar.failedToRestoreTag", busy: true }, async (p) => {
          await git.apiRestoreTag(p, removed.name, removed.hash);
          set({ removedRef: null });
        });
      else if (removed.kind === "reset")
        await changeQuietly("undoReset", { failure: "contextMenu.failedToReset", busy: true }, async (p) => {
          // A hard reset's files come back only where nothing was changed since.
          await git.apiResetToCommit(p, removed.hash, removed.name === "hard" ? "keep" : removed.name);
          set({ removedRef: null });
        });
      else if (removed.kind === "remoteBranch") {
        const remote = removed.remote ?? "";
        await get().runNetwork(
          "deleteRemote",
          async (p, network) => {
            await git.apiRestoreRemoteBranch(p, remote, removed.name, removed.hash, network);
            set({ removedRef: null });
          },
          { operation: "restoreRemoteBranch" },
        );
      } else if (removed.kind === "branch")
        await changeQuietly(
          "restoreBranch",
          { failure: "dialogs.failedToCreateBranch", busy: true },
          async (p) => {
            await git.apiCreateBranch(p, removed.name, removed.hash, false);
            set({ removedRef: null });
          },
        );
      else
        await changeQuietly(
          "restoreStash",
          { failure: "sidebar.failedToRestoreStash", busy: true },
          async (p) => {
            await git.apiStoreStash(p, removed.hash);
            set({ removedRef: null });
          },
        );
    },
    dismissRemovedRef: () => set({ removedRef: null }),
    dismissKeptWork: () => set({ keptWork: null }),
    stash: (message, includeUntracked) =>
      changeQuietly(
        "stash",
        { failure: "localChanges.failedToStash", busy: true, rethrow: true },
        (p) => git.apiStashChanges(p, message, includeUntracked ?? false),
      ),
    popStash: (index) =>
      changeQuietly(
        "popStash",
        { failure: "sidebar.failedToPopStash", busy: true, describe: stashFailureText },
        (p) => git.apiPopStash(p, index, listedStashHash(index)),
      ),
    applyStash: (index) =>
      changeQuietly(
        "applyStash",
        { failure: "sidebar.failedToApplyStash", busy: true, describe: stashFailureText },
        (p) => git.apiApplyStash(p, index, listedStashHash(index)),
      ),
    dropStash: (index) =>
      changeQuietly(
        "dropStash",
        { failure: "sidebar.failedToDropStash", busy: true, rethrow: true },
        async (p) => {
          const message = get().stashes.find((s) => s.index === index)?.message ?? "";
          set({ removedRef: { kind: "stash", name: message, hash: await git.apiDropStash(p, index, listedStashHash(index)) } });
        },
      ),
    createTag: (name, hash, message) =>
      changeQuietly("createTag", { failure: "dialogs.failedToCreateTag", busy: true, rethrow: true }, (p) => git.apiCreateTag(p, name, hash, message)),
    // Deleting on the remote too talks to it: with progress and Cancel, the window usable meanwhile.
    deleteTag: (name, deleteRemote) =>
      deleteRemote
        ? get()
            .runNetwork("deleteRemote", async (p, network) => keepRemovedTag(name, await git.apiDeleteTag(p, name, true, network)), {
              operation: "deleteTag",
              rethrow: true,
            })
            .then(() => {})
        : changeQuietly("deleteTag", { failure: "sidebar.failedToDeleteTag", busy: true, rethrow: true }, async (p) =>
            keepRemovedTag(name, await git.apiDeleteTag(p, name, false)),
          ),
    lockLfsFile: (filePath) =>
      get()
        .runNetwork("lfsLock", (p, network) => git.apiLfsLock(p, filePath, network), { slot: "lfs", rethrow: true })
        .then((ran) => (ran ? get().fetchLfsLocks({ afterChange: true }) : undefined)),
    unlockLfsFile: (filePath, force) =>
      get()
        .runNetwork("lfsUnlock", (p, network) => git.apiLfsUnlock(p, filePath, force, network), { slot: "lfs", rethrow: true })
        .then((ran) => (ran ? get().fetchLfsLocks({ afterChange: true }) : undefined)),
    initSubmodule: (submodulePath) =>
      changeQuietly("initSubmodule", { failure: "sidebar.failedToInitSubmodule", busy: true }, (p) => git.apiInitSubmodule(p, submodulePath)),
    updateSubmodule: (submodulePath) =>
      get()
        .runNetwork("submodule", (p, network) => git.apiUpdateSubmodule(p, submodulePath, true, network), { operation: "updateSubmodule" })
        .then(() => {}),
  };
}
