// The hashes of the loaded history, kept with the list they index so that
// each page appended checks its records against them without indexing every
// loaded commit again.
import type { HistoryCommit } from "./repoTypes";

let indexed: { commits: readonly HistoryCommit[]; hashes: Set<string> } | null = null;

/** The hashes of `commits`; built once per list and carried to the lists `appendCommits` makes. */
export function loadedHashes(commits: readonly HistoryCommit[]): ReadonlySet<string> {
  if (indexed?.commits !== commits) indexed = { commits, hashes: new Set(commits.map((c) => c.hash)) };
  return indexed.hashes;
}

/** `commits` followed by `fresh`, with the index moved to the new list. */
export function appendCommits(commits: readonly HistoryCommit[], fresh: readonly HistoryCommit[]): HistoryCommit[] {
  const next = [...commits, ...fresh];
  const hashes = indexed?.commits === commits ? indexed.hashes : new Set(commits.map((c) => c.hash));
  for (const c of fresh) hashes.add(c.hash);
  indexed = { commits: next, hashes };
  return next;
}
