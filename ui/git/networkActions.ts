// The repository store's commands that talk to a remote (fetch, pull, push,
// tag push, remote deletes, submodule updates, the Git LFS server calls): each
// runs in the background of its own repository, shows git's latest progress
// line, can be cancelled, and leaves every other action and every other
// repository usable meanwhile.
import { Channel } from "../lib/channel";
import { useSettingsStore } from "../settings/settingsStore";
import { errorText } from "../controls/errorText";
import i18n from "../i18n";
import * as git from "./gitApi";
import { DIVERGED_PREFIX, networkFailureText, type NetworkKind } from "./operationFailure";
import type { StoreGet, StoreSet } from "./repoRuntime";
import { OPERATION_CHANGES, type RepoChange } from "./repoChanges";
import { networkKey, type NetworkActions } from "./repoTypes";
import { networkRemote, noRemoteReasonKey, remoteArgument } from "./networkRemote";
import { OPERATION_PLACE } from "./failurePlace";

/** The key of the fixed text for each kind's failure that carries no message. */
const FAILURE_KEY: Record<NetworkKind, string> = {
  fetch: "toolbar.failedToFetch",
  pull: "toolbar.failedToPull",
  push: "toolbar.failedToPush",
  pushTag: "toolbar.failedToPushTag",
  deleteRemote: "dialogs.failedToDeleteRemoteBranch",
  submodule: "toolbar.failedToUpdateSubmodule",
  lfsLocks: "lfsLocks.failedToFetchLocks",
  lfsLock: "lfsLocks.failedToLock",
  lfsUnlock: "lfsLocks.failedToUnlock",
  lfsPull: "lfsLocks.failedToPullFiles",
};

let operationCounter = 0;

export function createNetworkActions(set: StoreSet, get: StoreGet): NetworkActions {

  const setOperation = (key: string, change: (ops: ReturnType<StoreGet>["networkOperations"]) => void) => {
    const next = { ...get().networkOperations };
    change(next);
    set({ networkOperations: next });
  };

  const runNetwork: NetworkActions["runNetwork"] = async (kind, command, options) => {
    const { slot = "git", operation, rethrow = false } = options;
    const changes: { done: readonly RepoChange[]; failed?: readonly RepoChange[] } = operation ? OPERATION_CHANGES[operation] : { done: [] };
    const repo = get().currentRepo;
    if (!repo) return false;
    const key = networkKey(repo.path, slot === "git" ? "git" : kind);
    if (get().networkOperations[key]) return false;
    const id = `network-${++operationCounter}-${Date.now()}`;
    // The operation belongs to its repository: leaving it and coming back still shows how it ended.
    const live = () => {
      const current = get().currentRepo;
      return current !== null && networkKey(current.path, slot === "git" ? "git" : kind) === key;
    };
    const onProgress = new Channel<{ event: "progress"; data: string }>((message) => {
      if (message.event !== "progress" || get().networkOperations[key]?.id !== id) return;
      setOperation(key, (ops) => (ops[key] = { ...ops[key], progress: message.data }));
    });
    setOperation(key, (ops) => (ops[key] = { id, kind, progress: null }));
    if (live() && !rethrow) set({ error: null });
    if (live()) set({ pushNotice: null });
    try {
      await command(repo.path, { onProgress, operationId: id, silenceSeconds: useSettingsStore.getState().networkSilenceSeconds });
      setOperation(key, (ops) => delete ops[key]);
      if (live()) set({ error: null, succeededOperations: get().succeededOperations + 1 });
      if (live()) await get().readAgain(changes.done);
      return true;
    } catch (failure) {
      setOperation(key, (ops) => delete ops[key]);
      const text = errorText(failure, i18n.t(FAILURE_KEY[kind]));
      if (live() && changes.failed) await get().readAgain(changes.failed);
      if (rethrow) throw new Error(networkFailureText(kind, text));
      if (!live()) return false;
      if (kind === "pull" && text.startsWith(DIVERGED_PREFIX)) set({ divergedPull: text.slice(DIVERGED_PREFIX.length) });
      else set({ error: networkFailureText(kind, text), errorPlace: operation ? OPERATION_PLACE[operation] : "header" });
      return false;
    }
  };

  interface LockRead {
    again: boolean;
    done: Promise<void>;
  }
  /** The locks read running in each repository, and whether another is wanted after it. */
  const lockReads = new Map<string, LockRead>();
  /** One read of the locks; true when it brought the list. */
  const readLocks = async (key: string): Promise<boolean> => {
    try {
      await runNetwork(
        "lfsLocks",
        async (p, network) => {
          const locks = await git.apiLfsLocks(p, network);
          if (get().currentRepo?.path === p) set({ lfsLocks: locks, lfsLocksError: null });
        },
        { slot: "lfs", rethrow: true },
      );
      return true;
    } catch (failure) {
      console.error("Failed to fetch LFS locks:", failure);
      const current = get().currentRepo;
      if (current && networkKey(current.path, "lfsLocks") === key)
        set({ lfsLocks: [], lfsLocksError: errorText(failure, i18n.t(FAILURE_KEY.lfsLocks)) });
      return false;
    }
  };

  // The actions that report their failure themselves resolve to nothing.
  const act = (ran: Promise<boolean>) => ran.then(() => {});

  /** The remote Fetch and Push go to; null, with the reason shown, when there is none to go to. */
  const chosenRemote = () => {
    const target = networkRemote(get().remotes);
    const reason = noRemoteReasonKey(target);
    if (reason === null) return target;
    set({ error: i18n.t(reason) });
    return null;
  };

  return {
    runNetwork,
    fetch: () => {
      const target = chosenRemote();
      if (!target) return Promise.resolve();
      return act(runNetwork("fetch", (p, network) => git.apiGitFetch(p, remoteArgument(target), network), { operation: "fetch" }));
    },
    pull: (mode) => {
      set({ divergedPull: null });
      if (networkRemote(get().remotes).kind === "none") {
        set({ error: i18n.t("toolbar.noRemote") });
        return Promise.resolve();
      }
      return act(runNetwork("pull", (p, network) => git.apiGitPull(p, undefined, undefined, network, mode), { operation: "pull" }));
    },
    push: async () => {
      const target = chosenRemote();
      const repo = get().currentRepo;
      if (!target || !repo) return;
      const pushed = await runNetwork("push", (p, network) => git.apiGitPush(p, remoteArgument(target), undefined, network), { operation: "push" });
      // The first push of a branch sets its upstream, read again after the push.
      const remote = remoteArgument(target) ?? get().remotes?.tracked;
      if (pushed && remote && get().currentRepo?.path === repo.path) set({ pushNotice: { branch: repo.currentBranch, remote } });
    },
    // A tag goes where Push goes.
    pushTag: (name) => {
      const target = chosenRemote();
      if (!target) return Promise.resolve();
      return act(runNetwork("pushTag", (p, network) => git.apiPushTag(p, name, remoteArgument(target), network), { operation: "pushTag" }));
    },
    deleteRemoteBranch: (remote, branch) =>
      act(
        runNetwork(
          "deleteRemote",
          async (p, network) => {
            const hash = await git.apiDeleteRemoteBranch(p, remote, branch, network);
            if (hash) set({ removedRef: { kind: "remoteBranch", name: branch, remote, hash } });
          },
          { operation: "deleteRemoteBranch", rethrow: true },
        ),
      ),
    // The locks live on the LFS server: a failed read empties the list and says why.
    // A read that was already out when a lock or unlock was made may have missed it,
    // so one more read follows it; a read that failed or was cancelled is not repeated.
    fetchLfsLocks(options) {
      const repo = get().currentRepo;
      if (!repo) return Promise.resolve();
      const key = networkKey(repo.path, "lfsLocks");
      const running = lockReads.get(key);
      if (running) {
        if (options?.afterChange) running.again = true;
        return running.done;
      }
      const read: LockRead = { again: false, done: Promise.resolve() };
      read.done = (async () => {
        try {
          let brought: boolean;
          do {
            read.again = false;
            brought = await readLocks(key);
          } while (brought && read.again && get().currentRepo?.path === repo.path);
        } finally {
          lockReads.delete(key);
        }
      })();
      lockReads.set(key, read);
      return read.done;
    },
    pullLfsFiles: () =>
      act(
        runNetwork("lfsPull", (p, network) => git.apiLfsPull(p, network), {
          slot: "lfs",
          operation: "pullLfsFiles",
          rethrow: true,
        }),
      ),
    async cancelNetworkOperation(slot = "git") {
      const repo = get().currentRepo;
      const running = repo ? get().networkOperations[networkKey(repo.path, slot)] : undefined;
      if (!running) return;
      try {
        await git.apiCancelGitOperation(running.id);
      } catch (failure) {
        console.error("Failed to cancel:", failure);
      }
    },
    dismissDivergedPull: () => set({ divergedPull: null }),
    dismissPushNotice: () => set({ pushNotice: null }),
  };
}
