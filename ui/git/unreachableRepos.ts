// A listed repository whose folder was moved or deleted, or a folder handed to
// the program that holds no repository, is said on its own entry of the
// repository list (with Locate… and Remove from List), never over the
// repository that is open.
import type { RepositoryFolderState } from "./gitApi";
import type { RepoEntry } from "./repoTypes";
import { repositoryKey } from "./repositoryKey";

/** Why an entry's folder cannot be opened. */
export type UnreachableReason = Exclude<RepositoryFolderState, "repository">;

/** The back-end's failure for a folder that holds no repository (or is not there). */
export const NOT_A_REPOSITORY = "Not a valid git repository";

/** The last component of a path, as the entry's name until the folder opens. */
function folderName(path: string): string {
  const parts = path.split(/[\\/]+/).filter((p) => p !== "" && p !== ".");
  return parts[parts.length - 1] ?? path;
}

/** An entry for a folder that never opened: it has no branch and no changes to show. */
export function placeholderEntry(path: string): RepoEntry {
  return {
    id: path,
    name: folderName(path),
    path,
    currentBranch: "",
    isDirty: false,
    lastOpened: new Date(),
    parentRepoId: null,
    submodulePath: null,
  };
}

/** The listed entry for `path`, or a new one appended for it. */
export function entryForUnreachable(repositories: RepoEntry[], path: string): { repositories: RepoEntry[]; entry: RepoEntry } {
  const key = repositoryKey(path);
  const known = repositories.find((r) => repositoryKey(r.path) === key);
  if (known) return { repositories, entry: known };
  const entry = placeholderEntry(path);
  return { repositories: [...repositories, entry], entry };
}

export function withoutMark(marks: Record<string, UnreachableReason>, id: string): Record<string, UnreachableReason> {
  if (!(id in marks)) return marks;
  const rest = { ...marks };
  delete rest[id];
  return rest;
}
