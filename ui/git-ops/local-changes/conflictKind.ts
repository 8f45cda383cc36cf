import type { ConflictRename } from "../../git/types";
import { escapeBidiControls } from "../../lib/bidiControls";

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

type Translate = (key: string, values?: Record<string, string>) => string;

const SIDE_KEYS = {
  ours: { deleted: "localChanges.conflictDeletedByUs", kept: "localChanges.conflictKeptByUs", renamed: "localChanges.conflictRenamedByUs" },
  theirs: { deleted: "localChanges.conflictDeletedByThem", kept: "localChanges.conflictKeptByThem", renamed: "localChanges.conflictRenamedByThem" },
};

function sideSays(path: string | null, from: string, t: Translate, side: keyof typeof SIDE_KEYS): string {
  if (path === null) return t(SIDE_KEYS[side].deleted);
  if (path === from) return t(SIDE_KEYS[side].kept);
  return t(SIDE_KEYS[side].renamed, { path: escapeBidiControls(path) });
}

/** What a row that stands for renamed paths says: where each file was, and where each side put it. */
export function renameNote(renames: readonly ConflictRename[], t: Translate): string {
  return renames
    .map((r) => t("localChanges.conflictRenamed", { from: escapeBidiControls(r.from), ours: sideSays(r.ours, r.from, t, "ours"), theirs: sideSays(r.theirs, r.from, t, "theirs") }))
    .join(" · ");
}
