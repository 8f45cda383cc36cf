// The current repository's running Git LFS server calls (locks, lock, unlock,
// LFS pull), each with its progress and Cancel, for the views that start them.
import { useShallow } from "zustand/react/shallow";
import type { NetworkKind } from "../../git/operationFailure";
import { useRepoStore } from "../../git/repoStore";
import { LFS_KINDS, networkKey, type NetworkOperation } from "../../git/repoTypes";
import { NetworkProgress } from "../toolbar/NetworkProgress";

/** The running LFS server calls of the current repository, by kind. */
export function useLfsServerOperations(): Partial<Record<NetworkKind, NetworkOperation>> {
  return useRepoStore(
    useShallow((s) => {
      const running: Partial<Record<NetworkKind, NetworkOperation>> = {};
      if (!s.currentRepo) return running;
      for (const kind of LFS_KINDS) {
        const operation = s.networkOperations[networkKey(s.currentRepo.path, kind)];
        if (operation) running[kind] = operation;
      }
      return running;
    }),
  );
}

export function LfsServerProgress() {
  const running = useLfsServerOperations();
  return (
    <>
      {LFS_KINDS.map((kind) => {
        const operation = running[kind];
        return operation ? (
          <NetworkProgress key={kind} operation={operation} onCancel={() => void useRepoStore.getState().cancelNetworkOperation(kind)} />
        ) : null;
      })}
    </>
  );
}
