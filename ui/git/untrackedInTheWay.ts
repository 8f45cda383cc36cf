// The untracked files a discard would have to delete (a folder of new files where
// a tracked file was, a new file where a tracked folder was): the discard
// dialogs name them, and the back-end keeps them.
import { useEffect, useState } from "react";
import { apiListHardResetWouldDelete, apiListUntrackedInTheWay } from "./gitApi";
import type { InTheWay } from "./types";

/** The list `load` reads while `load` is given: null while loading, empty when it could not be read. */
function useListed(load: (() => Promise<InTheWay[]>) | null, key: string): InTheWay[] | null {
  const [found, setFound] = useState<InTheWay[] | null>(null);
  useEffect(() => {
    setFound(null);
    if (!load) return;
    let live = true;
    load().then(
      (list) => live && setFound(list),
      // The step itself checks again and refuses rather than delete them.
      () => live && setFound([]),
    );
    return () => {
      live = false;
    };
    // `key` names what `load` reads: a new function each render is the same list.
  }, [key]);
  return found;
}

/** null while loading; an empty list when nothing stands in the way or the list could not be read. */
export function useUntrackedInTheWay(repoPath: string | null, open: boolean, filePath?: string): InTheWay[] | null {
  const load = open && repoPath !== null ? () => apiListUntrackedInTheWay(repoPath, filePath) : null;
  return useListed(load, JSON.stringify(["discard", repoPath, open, filePath ?? null]));
}

/** What a hard reset to `commitHash` would write over (nothing asked while it is null). */
export function useHardResetWouldDelete(repoPath: string | null, commitHash: string | null): InTheWay[] | null {
  const load = repoPath !== null && commitHash !== null ? () => apiListHardResetWouldDelete(repoPath, commitHash) : null;
  return useListed(load, JSON.stringify(["reset", repoPath, commitHash]));
}

/** Each untracked path once, with the tracked path it stands in for. */
export function keptFiles(found: InTheWay[]): { untracked: string; tracked: string }[] {
  const seen = new Set<string>();
  const rows: { untracked: string; tracked: string }[] = [];
  for (const entry of found) {
    for (const untracked of entry.untracked) {
      if (seen.has(untracked)) continue;
      seen.add(untracked);
      rows.push({ untracked, tracked: entry.path });
    }
  }
  return rows;
}
