// The repository store's fetch, pull and push: each runs in the background of
// its own repository, shows git's latest progress line, can be cancelled, and
// leaves every other action and every other repository usable meanwhile.
import { Channel } from "../lib/channel";
import { useSettingsStore } from "../settings/settingsStore";
import { errorText } from "../controls/errorText";
import * as git from "./gitApi";
import { DIVERGED_PREFIX, networkFailureText, type NetworkKind } from "./operationFailure";
import type { StoreGet, StoreSet } from "./repoRuntime";
import type { NetworkActions, RepoActions } from "./repoTypes";
import { repositoryKey } from "./repositoryKey";

type Refresher = keyof Pick<
  RepoActions,
  "fetchBranches" | "fetchCommits" | "fetchWorkingDirStatus" | "fetchAheadBehind" | "fetchBranchTracking" | "fetchTags" | "fetchRepoState"
>;

const FAILURE: Record<NetworkKind, string> = { fetch: "Failed to fetch", pull: "Failed to pull", push: "Failed to push" };

let operationCounter = 0;

export function createNetworkActions(set: StoreSet, get: StoreGet): NetworkActions {
  const refresh = async (names: Refresher[]) => {
    for (const name of names) await get()[name]();
  };

  const setOperation = (key: string, change: (ops: ReturnType<StoreGet>["networkOperations"]) => void) => {
    const next = { ...get().networkOperations };
    change(next);
    set({ networkOperations: next });
  };

  /**
   * Runs one network command on the current repository unless that repository
   * already runs one. `after` refreshes on success, `afterFailure` on failure;
   * both only while the repository is still the current one.
   */
  const run = async (
    kind: NetworkKind,
    command: (path: string, network: git.NetworkOptions) => Promise<unknown>,
    after: Refresher[],
    afterFailure: Refresher[],
  ): Promise<void> => {
    const repo = get().currentRepo;
    if (!repo) return;
    const key = repositoryKey(repo.path);
    if (get().networkOperations[key]) return;
    const id = `network-${++operationCounter}-${Date.now()}`;
    // The operation belongs to its repository: leaving it and coming back still shows how it ended.
    const live = () => {
      const current = get().currentRepo;
      return current !== null && repositoryKey(current.path) === key;
    };
    const onProgress = new Channel<{ event: "progress"; data: string }>((message) => {
      if (message.event !== "progress" || get().networkOperations[key]?.id !== id) return;
      setOperation(key, (ops) => (ops[key] = { ...ops[key], progress: message.data }));
    });
    setOperation(key, (ops) => (ops[key] = { id, kind, progress: null }));
    if (live()) set({ error: null });
    try {
      await command(repo.path, { onProgress, operationId: id, silenceSeconds: useSettingsStore.getState().networkSilenceSeconds });
      setOperation(key, (ops) => delete ops[key]);
      if (live()) await refresh(after);
    } catch (failure) {
      setOperation(key, (ops) => delete ops[key]);
      const text = errorText(failure, FAILURE[kind]);
      if (!live()) return;
      await refresh(afterFailure);
      if (!live()) return;
      if (kind === "pull" && text.startsWith(DIVERGED_PREFIX)) {
        set({ divergedPull: text.slice(DIVERGED_PREFIX.length) });
        return;
      }
      set({ error: networkFailureText(kind, text) });
    }
  };

  const afterPull: Refresher[] = [
    "fetchBranches",
    "fetchCommits",
    "fetchWorkingDirStatus",
    "fetchRepoState",
    "fetchAheadBehind",
    "fetchBranchTracking",
  ];

  return {
    fetch: () =>
      run(
        "fetch",
        (p, network) => git.apiGitFetch(p, undefined, network),
        ["fetchBranches", "fetchCommits", "fetchAheadBehind", "fetchBranchTracking", "fetchTags"],
        ["fetchBranches", "fetchAheadBehind", "fetchBranchTracking"],
      ),
    // A pull that fetched and then stopped (conflicts, diverged branches, a refusal)
    // has still moved the remote branches: every count and list is read again.
    pull: (mode) => {
      set({ divergedPull: null });
      return run("pull", (p, network) => git.apiGitPull(p, undefined, undefined, network, mode), afterPull, afterPull);
    },
    push: () =>
      run(
        "push",
        (p, network) => git.apiGitPush(p, undefined, undefined, network),
        ["fetchBranches", "fetchCommits", "fetchAheadBehind", "fetchBranchTracking"],
        ["fetchBranches", "fetchAheadBehind", "fetchBranchTracking"],
      ),
    async cancelNetworkOperation() {
      const repo = get().currentRepo;
      const running = repo ? get().networkOperations[repositoryKey(repo.path)] : undefined;
      if (!running) return;
      try {
        await git.apiCancelGitOperation(running.id);
      } catch (failure) {
        console.error("Failed to cancel:", failure);
      }
    },
    dismissDivergedPull: () => set({ divergedPull: null }),
  };
}
