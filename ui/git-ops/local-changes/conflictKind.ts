// What a conflicted row says about its conflict, from git's pair of unmerged
// status codes (the first for our side, the second for theirs).
const KIND_KEYS: Record<string, string> = {
  UU: "localChanges.conflictBothModified",
  AA: "localChanges.conflictBothAdded",
  DD: "localChanges.conflictBothDeleted",
  AU: "localChanges.conflictAddedByUs",
  UA: "localChanges.conflictAddedByThem",
  DU: "localChanges.conflictDeletedByUs",
  UD: "localChanges.conflictDeletedByThem",
};

/** The text key of a conflict's kind; a submodule's conflict says so whatever its pair. */
export function conflictKindKey(pair: string | undefined, submodule: boolean): string {
  if (submodule) return "localChanges.conflictSubmodule";
  return KIND_KEYS[pair ?? ""] ?? KIND_KEYS.UU;
}
