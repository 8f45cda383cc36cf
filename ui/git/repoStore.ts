// The page's store of git state: opened repositories, the current one and
// everything the panels show of it. Persisted as "quorvane-repos".
import i18next from "i18next";
import { create } from "zustand";
import { persist } from "zustand/middleware";
import { afterNextPaint } from "../lib/afterPaint";
import { nextTask } from "../lib/nextTask";
import { createSettingsStorage, takeSkippedSave } from "../settings/storage";
import { errorText } from "../controls/errorText";
import * as git from "./gitApi";
import { createNetworkActions } from "./networkActions";
import { createRepoOperations } from "./repoOperations";
import { CommitHistory, toHistoryCommit } from "./commitHistory";
import { keptRowsStart, rowsStillInPlace } from "./keptHistoryRows";
import { afterReadsUserWaitsFor, readsUserWaitsFor } from "./readsUserWaitsFor";
import { type FirstHistoryPage, type PageAhead, type StoreSet, helpers, isCurrentBusy, newestRead, runtime, stillCurrent } from "./repoRuntime";
import { withFailurePlace } from "./failurePlace";
import type { Refresher } from "./repoChanges";
import {
  perRepositoryStart,
  repoStartState,
  type RepoEntry,
  type RepoFields,
  type RepoStoreState,
} from "./repoTypes";
import { repositoryKey } from "./repositoryKey";
import { entryForUnreachable, NOT_A_REPOSITORY, withoutMark, type UnreachableReason } from "./unreachableRepos";
import { scanDiffForSecrets } from "../secrets/secretScan";
import { untrackedFilesDiff } from "../secrets/untrackedFiles";
import { commitPathArgument, localPathArgument } from "./pathArgument";
import { readFileDiff } from "./fileDiffParts";
import { readStatusText } from "./statusInSlices";
import type { CommitFile, DiffResult, FileDiff, RepoInfo, WorkingDirStatus } from "./types";

export type * from "./repoTypes";
export { repositoryKey };

export const REPO_STORE_NAME = "quorvane-repos";
export const FIRST_PAGE_SIZE = 500;
export const NEXT_PAGE_SIZE = 100;
/** The page size used while paging the history in to reach a branch or tag the user clicked. */
export const REVEAL_PAGE_SIZE = 1000;
export const FILE_DIFF_CACHE_LIMIT = 50;

export { toHistoryCommit };

function singleFileDiff(diff: FileDiff): DiffResult {
  return { files: [diff], stats: { files_changed: 1, insertions: diff.additions, deletions: diff.deletions } };
}


function entryFrom(id: string, info: RepoInfo, parentRepoId: string | null, submodulePath: string | null): RepoEntry {
  return {
    id,
    name: info.name,
    path: info.path,
    currentBranch: info.current_branch,
    isDirty: info.is_dirty,
    lastOpened: new Date(),
    parentRepoId,
    submodulePath,
  };
}

type PersistedRepos = Pick<RepoFields, "repositories" | "lastOpenedRepoPath">;

function reviveDates(persisted: unknown): Partial<RepoFields> {
  if (!persisted || typeof persisted !== "object") return {};
  const state = persisted as Partial<PersistedRepos>;
  if (!Array.isArray(state.repositories)) return state;
  return {
    ...state,
    repositories: state.repositories.map((entry) => ({
      ...entry,
      lastOpened: typeof entry.lastOpened === "string" ? new Date(entry.lastOpened) : entry.lastOpened,
    })),
  };
}

/** Asks for the first history page and the branch heads; a failure is handled by whoever awaits it. */
function askFirstHistoryPage(path: string): Promise<FirstHistoryPage> {
  const page = Promise.all([git.apiGetCommitsForGraph(path, FIRST_PAGE_SIZE, 0), git.apiGetBranchHeads(path)]);
  page.catch(() => {});
  return page;
}

/** Asks for the history page at `skip` before the list needs it. */
function askPageAhead(path: string, skip: number, size: number) {
  const page = git.apiGetCommitsForGraph(path, size, skip);
  page.catch(() => {});
  runtime.pageAhead = { path, skip, size, generation: runtime.generation, firstPage: runtime.firstPageCounter, page };
}

/** The page asked for ahead, when it continues the same walk of the same history at `skip`. */
function takePageAhead(path: string, skip: number): PageAhead | null {
  const ahead = runtime.pageAhead;
  runtime.pageAhead = null;
  if (!ahead || ahead.path !== path || ahead.skip !== skip || ahead.generation !== runtime.generation || ahead.firstPage !== runtime.firstPageCounter) return null;
  return ahead;
}

export const useRepoStore = create<RepoStoreState>()(
  persist(
    (rawSet, get, api) => {
      // Every write of a failure says where it shows; one that does not puts it on the header's line.
      const set: StoreSet = (partial) => rawSet((state) => withFailurePlace(typeof partial === "function" ? partial(state) : partial));
      const { beginOpening, report, currentPath } = helpers(set, get);
      /** Counts the working-tree secret scans begun, so only the latest one stores its findings. */
      let latestSecretScan = 0;

      /** Settles when the history page being loaded has come in (or failed). */
      const loadingSettled = () =>
        new Promise<void>((settle) => {
          if (!get().isLoadingMore) return settle();
          const stop = api.subscribe((s) => {
            if (s.isLoadingMore) return;
            stop();
            settle();
          });
        });

      /** Why a folder that failed to open cannot be opened, when it is not there or holds no repository. */
      const unreachableReason = async (path: string, failure: unknown): Promise<UnreachableReason | null> => {
        if (errorText(failure, "") !== NOT_A_REPOSITORY) return null;
        const state = await git.apiRepositoryFolderState(path).catch(() => null);
        return state && state !== "repository" ? state : null;
      };

      /** Says so on the folder's own entry; the open repository stays as it was. */
      const markUnreachable = (path: string, reason: UnreachableReason) => {
        const { repositories, entry } = entryForUnreachable(get().repositories, path);
        set({ repositories, unreachableRepos: { ...get().unreachableRepos, [entry.id]: reason } });
      };

      /** Makes `entry` current and empties everything that belonged to the previous repository. */
      const switchTo = (entry: RepoEntry, extra: Partial<RepoFields> = {}) => {
        runtime.generation += 1;
        set({ ...perRepositoryStart(), currentRepo: entry, selectedBranch: entry.currentBranch, ...extra });
        set({ isLoading: isCurrentBusy(get) });
      };

      /**
       * Asks git which commits the new walk holds where the kept rows stand, and drops
       * the rows from the first one that is no longer there (with any page read after
       * them): those are read again as the user scrolls to them.
       */
      const confirmKeptRows = async (path: string, stillThisWalk: () => boolean, from: number, kept: CommitHistory) => {
        const ids = await git.apiGetHistoryIds(path, kept.length - from, from).catch(() => null);
        if (!stillThisWalk()) return;
        const inPlace = ids ? rowsStillInPlace(kept, from, ids) : 0;
        if (inPlace === kept.length - from) return;
        const length = from + inPlace;
        set({
          commits: get().commits.prefix(length),
          rawCommitCount: length,
          hasMoreCommits: ids === null || ids.length > inPlace,
        });
      };

      const refreshAll = () =>
        readsUserWaitsFor(async () => {
          const s = get();
          // The history comes first, and the other reads wait until it is on screen:
          // opening a repository is judged by how soon it shows.
          await s.fetchCommits();
          await afterNextPaint();
          await s.fetchBranches();
          await s.fetchSubmodules();
          await s.fetchWorkingDirStatus();
          await s.fetchStashes();
          await s.fetchAheadBehind();
          await s.fetchRemotes();
          await s.fetchBranchTracking();
          await s.fetchTags();
          await s.fetchRepoState();
          void s.fetchLfsStatus();
        });

      /**
       * A refresher: asks for one reply about the current repository and stores
       * it while that repository is still current and no later call of the same
       * refresher (its `slot`) has begun. A failure is stored as a
       * message (`onFailure` the key of a fixed text) or handled by `onFailure`, whose
       * fields are stored likewise. `then` runs after a stored reply, with the
       * refresher's options.
       */
      const refresher =
        <T, O = void>(
          slot: Refresher | "fetchLfsStatus",
          request: (path: string) => Promise<T>,
          store: (reply: T) => Partial<RepoFields>,
          onFailure: string | ((failure: unknown) => Partial<RepoFields> | void),
          then?: (reply: T, options?: O) => Promise<void> | void,
        ) =>
        async (options?: O) => {
          const path = currentPath();
          if (path === null) return;
          const sameRepository = stillCurrent();
          const newest = newestRead(slot);
          const live = () => sameRepository() && newest();
          let reply: T;
          try {
            reply = await request(path);
          } catch (failure) {
            if (typeof onFailure === "string") return report(live, errorText(failure, i18next.t(onFailure)));
            const fields = onFailure(failure);
            if (fields && live()) set(fields);
            return;
          }
          if (!live()) return;
          set(store(reply));
          await then?.(reply, options);
        };

      return {
        ...repoStartState(),

        async openFolder() {
          const end = beginOpening(true);
          try {
            const chosen = await git.pickRepositoryFolder();
            end();
            if (chosen) await get().openRepoByPath(chosen);
          } catch (failure) {
            set({ error: errorText(failure, i18next.t("sidebar.failedToOpenFolder")) });
          } finally {
            end();
          }
        },

        async openRepoByPath(path) {
          const ticket = ++runtime.openCounter;
          const end = beginOpening(true);
          // The history's first page is asked for while the repository opens, so it is not kept waiting behind the open.
          const firstPage = askFirstHistoryPage(path);
          let info: RepoInfo;
          try {
            info = await git.apiOpenRepository(path);
          } catch (failure) {
            const gone = ticket === runtime.openCounter ? await unreachableReason(path, failure) : null;
            if (ticket === runtime.openCounter) {
              if (gone) markUnreachable(path, gone);
              else set({ error: errorText(failure, i18next.t("sidebar.failedToOpenRepository")) });
            }
            end();
            return;
          }
          if (ticket !== runtime.openCounter) {
            end();
            return;
          }
          const keys = new Set([repositoryKey(path), repositoryKey(info.path)]);
          const known = get().repositories.find((r) => keys.has(repositoryKey(r.path)));
          const entry = entryFrom(path, info, known?.parentRepoId ?? null, known?.submodulePath ?? null);
          const repositories = known ? get().repositories : [...get().repositories, entry];
          const unreachableRepos = withoutMark(get().unreachableRepos, known?.id ?? entry.id);
          switchTo(entry, { repositories, lastOpenedRepoPath: entry.path, unreachableRepos });
          runtime.openingFirstPage = entry.path === path ? { path, page: firstPage } : null;
          end();
          await refreshAll();
        },

        async restoreLastRepo() {
          const { lastOpenedRepoPath, repositories } = get();
          if (lastOpenedRepoPath === null) return;
          if (!repositories.some((r) => r.path === lastOpenedRepoPath)) return;
          await get().openRepoByPath(lastOpenedRepoPath);
        },

        async openSubmodule(submodulePath) {
          const parent = get().currentRepo;
          if (!parent) return;
          const fullPath = `${parent.path}/${submodulePath}`.replace(/\\/g, "/");
          const info = await git.apiOpenRepository(fullPath);
          const entry = entryFrom(fullPath, info, parent.id, submodulePath);
          const key = repositoryKey(fullPath);
          const listed = get().repositories.some((r) => repositoryKey(r.path) === key);
          const repositories = listed
            ? get().repositories.map((r) =>
                repositoryKey(r.path) === key ? { ...r, parentRepoId: parent.id, submodulePath } : r,
              )
            : [...get().repositories, entry];
          switchTo(entry, { repositories });
          await refreshAll();
        },

        async navigateToParent() {
          const parentId = get().currentRepo?.parentRepoId;
          const parent = parentId ? get().repositories.find((r) => r.id === parentId) : undefined;
          if (parent) await get().openRepoByPath(parent.path);
        },

        removeRepository(id) {
          const wasCurrent = get().currentRepo?.id === id;
          if (wasCurrent) runtime.generation += 1;
          set((s) => ({
            repositories: s.repositories.filter((r) => r.id !== id),
            unreachableRepos: withoutMark(s.unreachableRepos, id),
            ...(wasCurrent ? { currentRepo: null } : {}),
          }));
        },

        async locateRepository(id) {
          const entry = get().repositories.find((r) => r.id === id);
          if (!entry) return;
          let chosen: string | undefined;
          try {
            chosen = await git.pickRepositoryFolder();
          } catch (failure) {
            set({ error: errorText(failure, i18next.t("sidebar.failedToOpenFolder")) });
            return;
          }
          if (!chosen) return;
          const ticket = ++runtime.openCounter;
          let info: RepoInfo;
          try {
            info = await git.apiOpenRepository(chosen);
          } catch (failure) {
            if (ticket !== runtime.openCounter) return;
            const reason = errorText(failure, i18next.t("sidebar.failedToOpenRepository"));
            set({ error: reason === NOT_A_REPOSITORY ? i18next.t("sidebar.locatedNotRepository", { path: chosen }) : reason });
            return;
          }
          if (ticket !== runtime.openCounter) return;
          const keys = new Set([repositoryKey(chosen), repositoryKey(info.path)]);
          const listed = get().repositories.find((r) => r.id !== id && keys.has(repositoryKey(r.path)));
          const located = entryFrom(chosen, info, entry.parentRepoId, entry.submodulePath);
          // The entry takes the folder's new place; one already listed there stays the one entry.
          const repositories = listed
            ? get().repositories.filter((r) => r.id !== id)
            : get().repositories.map((r) => (r.id === id ? located : r.parentRepoId === id ? { ...r, parentRepoId: located.id } : r));
          const current = listed ?? located;
          const unreachableRepos = withoutMark(withoutMark(get().unreachableRepos, id), current.id);
          switchTo(current, { repositories, lastOpenedRepoPath: current.path, unreachableRepos });
          await refreshAll();
        },

        fetchBranches: refresher(
          "fetchBranches",
          git.apiGetBranches,
          (branches) => ({
            branches,
            branchesLoaded: true,
          }),
          (failure) => ({ error: errorText(failure, i18next.t("sidebar.failedToFetchBranches")), branchesLoaded: true }),
        ),

        async fetchCommits() {
          const path = currentPath();
          if (path === null) return;
          const live = stillCurrent();
          const ticket = ++runtime.firstPageCounter;
          const stillThisWalk = () => live() && ticket === runtime.firstPageCounter;
          set({ isLoadingCommits: true });
          const end = () => {
            if (ticket === runtime.firstPageCounter) set({ isLoadingCommits: false });
          };
          const opening = runtime.openingFirstPage;
          runtime.openingFirstPage = null;
          let kept: CommitHistory | null = null;
          let pageLength = 0;
          try {
            // A refresh reads the first page only, whatever is loaded: the loaded rows after it
            // stay where they were and are checked against git's walk below.
            const [page, heads] = opening?.path === path ? await opening.page : await askFirstHistoryPage(path);
            if (!stillThisWalk()) return;
            const records = page[0];
            const s = get();
            const keptFrom = keptRowsStart(s.commits, records[records.length - 1]?.sha, records.length >= FIRST_PAGE_SIZE);
            const keptCount = s.commits.length - keptFrom;
            const fresh = s.commits.restartedWith(records);
            const commits = keptCount > 0 ? fresh.followedBy(s.commits, keptFrom, s.commits.length) : fresh;
            if (keptCount > 0) kept = commits;
            pageLength = records.length;
            set({
              commits,
              branchHeads: heads,
              rawCommitCount: records.length + keptCount,
              hasMoreCommits: keptCount > 0 ? s.hasMoreCommits : records.length >= FIRST_PAGE_SIZE,
            });
          } catch (failure) {
            if (ticket === runtime.firstPageCounter) report(live, errorText(failure, i18next.t("commits.failedToFetchCommits")), "history");
          } finally {
            end();
          }
          // The operation that asked for the refresh is done once the first page shows; the kept
          // rows are checked once it is painted and the reads the user waits for are done, and a
          // page read before the check ends is dropped with them.
          const keptRows = kept;
          if (keptRows)
            void afterNextPaint()
              .then(afterReadsUserWaitsFor)
              .then(() => (stillThisWalk() ? confirmKeptRows(path, stillThisWalk, pageLength, keptRows) : undefined));
        },

        async loadMoreCommits(pageSize = NEXT_PAGE_SIZE) {
          const { isLoadingMore, hasMoreCommits, currentRepo, commits, rawCommitCount: skip } = get();
          if (isLoadingMore || !hasMoreCommits || !currentRepo) return;
          const live = stillCurrent();
          const walk = runtime.firstPageCounter;
          set({ isLoadingMore: true });
          try {
            const ahead = takePageAhead(currentRepo.path, skip);
            const asked = ahead?.size ?? pageSize;
            const page = await (ahead?.page ?? git.apiGetCommitsForGraph(currentRepo.path, pageSize, skip));
            // A large page (the user waits at the end of the list) is read in the task that brought
            // it, held in the next and drawn in the one after, so a frame can be painted between each.
            const large = asked > NEXT_PAGE_SIZE;
            const moved = () => {
              const s = get();
              return !live() || walk !== runtime.firstPageCounter || s.currentRepo?.path !== currentRepo.path || s.rawCommitCount !== skip;
            };
            if (large) await nextTask();
            if (moved()) {
              set({ isLoadingMore: false });
              return;
            }
            const records = page[0];
            // A user waiting at the end of the list (a page larger than the usual) will want the
            // next page too: it is asked for now, so the back-end reads it while this one is drawn.
            if (large && records.length >= asked) askPageAhead(currentRepo.path, skip + records.length, asked);
            const appended = commits.appendedNew(records);
            if (large) await nextTask();
            if (moved()) {
              set({ isLoadingMore: false });
              return;
            }
            set({
              commits: appended,
              rawCommitCount: skip + records.length,
              hasMoreCommits: records.length >= asked,
              isLoadingMore: false,
            });
          } catch (failure) {
            set({ isLoadingMore: false });
            report(live, errorText(failure, i18next.t("commits.failedToLoadMoreCommits")));
          }
        },

        async fetchSubmodules() {
          const path = currentPath();
          if (path === null) return;
          const sameRepository = stillCurrent();
          const newest = newestRead("fetchSubmodules");
          const live = () => sameRepository() && newest();
          set({ isSubmodulesLoading: true });
          try {
            const list = await git.apiGetSubmodules(path);
            if (!live()) return;
            set({
              submodules: list,
            });
          } catch (failure) {
            report(live, errorText(failure, i18next.t("sidebar.failedToFetchSubmodules")));
          } finally {
            if (newest()) set({ isSubmodulesLoading: false });
          }
        },

        fetchWorkingDirStatus: refresher<WorkingDirStatus, { scanSecrets?: boolean }>(
          "fetchWorkingDirStatus",
          async (path) => readStatusText(await git.apiGetWorkingDirStatusText(path)),
          (status) => ({ workingDirStatus: status }),
          (failure) => ({ error: errorText(failure, i18next.t("localChanges.failedToFetchStatus")), errorPlace: "localChanges" }),
          async (_, options) => {
            if (options?.scanSecrets !== false) void get().runSecretDetection();
            await get().followLocalSelection();
          },
        ),

        async runSecretDetection() {
          const { currentRepo, workingDirStatus } = get();
          const scan = ++latestSecretScan;
          const nothingToScan =
            !currentRepo ||
            !workingDirStatus ||
            (workingDirStatus.staged.length === 0 && workingDirStatus.unstaged.length === 0 && workingDirStatus.untracked.length === 0);
          if (nothingToScan) {
            set({ secretFindings: [], secretUnscannedPaths: [] });
            return;
          }
          const live = stillCurrent();
          try {
            const tracked =
              workingDirStatus.staged.length === 0 && workingDirStatus.unstaged.length === 0 ? "" : await git.apiGetLocalChangesDiff(currentRepo.path, "all");
            // Files git does not track nor ignore are new files: every line of them is added.
            const untracked = await untrackedFilesDiff(workingDirStatus.untracked, (file) =>
              git.apiReadFileBase64(currentRepo.path, localPathArgument(workingDirStatus, file)),
            );
            if (!live()) return;
            const diff = [tracked, untracked.diff].filter((part) => part.trim() !== "").join("\n");
            const findings = diff === "" ? [] : (await scanDiffForSecrets(diff)).findings;
            // A scan begun later (the tree changed again meanwhile) has the newer answer.
            if (live() && scan === latestSecretScan) set({ secretFindings: findings, secretUnscannedPaths: untracked.unscanned });
          } catch (failure) {
            console.error("Secret detection failed:", failure);
            // Untracked files that were not scanned are not to be read unchecked.
            if (live()) set({ secretFindings: [], secretUnscannedPaths: [...workingDirStatus.untracked] });
          }
        },

        fetchStashes: refresher(
          "fetchStashes",
          git.apiListStashes,
          (list) => ({ stashes: list }),
          "sidebar.failedToFetchStashes",
        ),

        fetchBranchTracking: refresher(
          "fetchBranchTracking",
          git.apiGetBranchTracking,
          (list) => ({ branchTracking: Object.fromEntries(list.map((t) => [t.name, t])) }),
          () => ({ branchTracking: {} }),
        ),

        fetchAheadBehind: refresher(
          "fetchAheadBehind",
          git.apiGetAheadBehind,
          (counts) => ({ aheadBehind: counts }),
          () => ({ aheadBehind: null }),
        ),

        fetchRemotes: refresher(
          "fetchRemotes",
          git.apiListRemotes,
          (remotes) => ({ remotes }),
          () => ({ remotes: null }),
        ),

        fetchTags: refresher(
          "fetchTags",
          git.apiListTags,
          (list) => ({ tags: list.map((t) => ({ name: t.name, hash: t.hash, date: t.date, message: t.message })), tagsLoaded: true }),
          (failure) => ({ error: errorText(failure, i18next.t("sidebar.failedToFetchTags")), tagsLoaded: true }),
        ),

        fetchRepoState: refresher(
          "fetchRepoState",
          git.apiGetRepoState,
          (s) => ({
            repoOperationState: {
              merge_in_progress: s.merge_in_progress,
              rebase_in_progress: s.rebase_in_progress,
              am_in_progress: s.am_in_progress ?? false,
              cherry_pick_in_progress: s.cherry_pick_in_progress,
              revert_in_progress: s.revert_in_progress,
              is_detached_head: s.is_detached_head,
              merge_message: s.merge_message ?? "",
              left_behind: s.left_behind ?? [],
            },
          }),
          (failure) => console.error("Failed to fetch repo state:", failure),
        ),

        // The locks live on the LFS server, reached through programs and addresses the
        // repository's own configuration may name: they are asked for only when the
        // user opens a locks view or acts on a lock, never because a repository opened.
        fetchLfsStatus: refresher(
          "fetchLfsStatus",
          git.apiLfsStatus,
          (status) => ({ lfsStatus: status }),
          () => ({ lfsStatus: null, lfsLocks: [] }),
          async (status) => {
            if (!status.repo_uses_lfs) set({ lfsLocks: [] });
          },
        ),


        async selectCommit(commit) {
          const path = currentPath();
          if (path === null) return;
          const live = stillCurrent();
          set({
            selectedCommit: commit,
            selectedDiffFile: null,
            collapsedDiffFolders: new Set(),
            commitFiles: [],
            currentDiff: null,
            isLoadingFiles: true,
            isLoadingFileDiff: false,
          });
          const isMerge = commit.parents.length > 1;
          const stillSelected = () => live() && get().selectedCommit?.hash === commit.hash;
          let files: CommitFile[];
          try {
            files = await git.apiGetCommitFiles(path, commit.hash);
          } catch (failure) {
            if (stillSelected()) {
              set({ error: errorText(failure, i18next.t("commits.failedToFetchCommitFiles")), errorPlace: "history", isLoadingFiles: false });
            }
            return;
          }
          if (!stillSelected()) return;
          set({
            commitFiles: files.map((f) => ({
              path: f.path,
              status: f.status,
              additions: f.additions,
              deletions: f.deletions,
              is_binary: f.is_binary,
              ...(f.raw_path ? { raw_path: f.raw_path } : {}),
            })),
            isLoadingFiles: false,
          });
          const first = files.find((f) => !f.is_binary);
          if (first) await get().fetchFileDiff(commit.hash, first.path, isMerge);
        },

        async fetchFileDiff(hash, filePath, isMerge) {
          const path = currentPath();
          if (path === null) return;
          const key = `${hash}:${filePath}`;
          const cached = get().fileDiffCache.get(key);
          if (cached) {
            set({ selectedDiffFile: filePath, isLoadingFileDiff: false, currentDiff: singleFileDiff(cached) });
            return;
          }
          const ticket = ++runtime.fileDiffCounter;
          const live = stillCurrent();
          set({ selectedDiffFile: filePath, isLoadingFileDiff: true });
          try {
            const stillShown = () => {
              const s = get();
              return live() && s.selectedDiffFile === filePath && (!s.selectedCommit || s.selectedCommit.hash === hash);
            };
            const diff = await readFileDiff(path, hash, commitPathArgument(get().commitFiles, filePath), isMerge, {
              // A long diff shows its first part while the rest is read.
              onHead: (head) => {
                if (stillShown()) set({ currentDiff: singleFileDiff(head), isLoadingFileDiff: false });
              },
              wanted: stillShown,
            });
            if (!live()) return;
            if (diff === null) {
              if (ticket === runtime.fileDiffCounter) set({ isLoadingFileDiff: false });
              return;
            }
            // Built from the cache as it is now, so replies that overlapped keep their entries.
            const cache = new Map(get().fileDiffCache);
            if (!cache.has(key) && cache.size >= FILE_DIFF_CACHE_LIMIT) {
              cache.delete(cache.keys().next().value as string);
            }
            cache.set(key, diff);
            const s = get();
            const shown = s.selectedDiffFile === filePath && (!s.selectedCommit || s.selectedCommit.hash === hash);
            if (!shown) {
              set(ticket === runtime.fileDiffCounter ? { fileDiffCache: cache, isLoadingFileDiff: false } : { fileDiffCache: cache });
              return;
            }
            set({ fileDiffCache: cache, currentDiff: singleFileDiff(diff), isLoadingFileDiff: false });
          } catch (failure) {
            if (ticket !== runtime.fileDiffCounter || !live()) return;
            set({ error: errorText(failure, i18next.t("diff.failedToFetchFileDiff")), errorPlace: "history", isLoadingFileDiff: false });
          }
        },

        toggleCommitSelection(commit) {
          set((s) =>
            s.selectedCommits.some((c) => c.hash === commit.hash)
              ? { selectedCommits: s.selectedCommits.filter((c) => c.hash !== commit.hash) }
              : { selectedCommits: [...s.selectedCommits, commit] },
          );
        },
        setSelectedCommits: (commits) => set({ selectedCommits: commits }),
        setAnchorCommit: (commit) => set({ anchorCommit: commit }),

        async focusCommitByRef(ref) {
          const wanted = [ref, `remote:${ref}`, `tag:${ref}`];
          const found = Object.entries(get().branchHeads).find(([, labels]) => labels.some((l) => wanted.includes(l)));
          const hash = found ? found[0] : null;
          const loaded = () => hash !== null && get().commits.has(hash);
          const paging = hash !== null && !loaded() && get().hasMoreCommits;
          set({ selectedBranch: ref, mainPanelTab: "commits", focusCommitHash: hash, pagingToRef: paging ? ref : null });
          if (!paging) return;
          // The commit is further down than the history reaches: page it in, then the panel selects it.
          const live = stillCurrent();
          const stillWanted = () => live() && get().focusCommitHash === hash && get().pagingToRef === ref;
          while (stillWanted() && !loaded() && get().hasMoreCommits) {
            const before = get().rawCommitCount;
            if (get().isLoadingMore) await loadingSettled();
            else await get().loadMoreCommits(REVEAL_PAGE_SIZE);
            // A page that failed (its error is shown) ends the paging instead of asking again forever.
            if (!get().isLoadingMore && get().rawCommitCount === before) break;
          }
          if (!stillWanted()) return;
          if (loaded()) set({ pagingToRef: null });
          else set({ pagingToRef: null, focusCommitHash: null, error: i18next.t("commits.refNotInHistory", { name: ref }) });
        },
        clearFocusCommit: () => set({ focusCommitHash: null, pagingToRef: null }),

        toggleDiffFolder: (path) => set((s) => ({ collapsedDiffFolders: toggled(s.collapsedDiffFolders, path) })),
        toggleBranchFolder: (path) => set((s) => ({ collapsedBranchFolders: toggled(s.collapsedBranchFolders, path) })),
        setMainPanelTab: (tab) => set({ mainPanelTab: tab }),
        setError: (error, place = "header") => set({ error, errorPlace: place }),

        ...createRepoOperations(set, get),
        ...createNetworkActions(set, get),
      };
    },
    {
      name: REPO_STORE_NAME,
      version: 0,
      // Two windows may each add a repository: entries merge one by one on write.
      storage: createSettingsStorage<PersistedRepos>({ keyedLists: { repositories: "id" } }),
      partialize: (s): PersistedRepos => ({ repositories: s.repositories, lastOpenedRepoPath: s.lastOpenedRepoPath }),
      merge: (persisted, current) => ({ ...current, ...reviveDates(persisted) }),
    },
  ),
);

function toggled(folders: Set<string>, path: string): Set<string> {
  const next = new Set(folders);
  if (next.has(path)) next.delete(path);
  else next.add(path);
  return next;
}

// A change made while the document was still loading is saved once loading ends.
useRepoStore.persist.onFinishHydration(() => {
  if (takeSkippedSave(REPO_STORE_NAME)) void useRepoStore.setState({});
});
