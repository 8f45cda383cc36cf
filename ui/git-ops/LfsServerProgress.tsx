// The current repository's running Git LFS server call (locks, lock, unlock,
// LFS pull) with its progress and Cancel, for the views that start them.
import { useRepoStore } from "../git/repoStore";
import { networkKey } from "../git/repoTypes";
import { NetworkProgress } from "./NetworkProgress";

/** The running LFS server call of the current repository, if one runs. */
export function useLfsServerOperation() {
  return useRepoStore((s) => (s.currentRepo ? s.networkOperations[networkKey(s.currentRepo.path, "lfs")] : undefined));
}

export function LfsServerProgress() {
  const operation = useLfsServerOperation();
  if (!operation) return null;
  return <NetworkProgress operation={operation} onCancel={() => void useRepoStore.getState().cancelNetworkOperation("lfs")} />;
}
