// The untracked files a discard would have to delete (a folder of new files where
// a tracked file was, a new file where a tracked folder was): the discard
// dialogs name them, and the back-end keeps them.
import { useEffect, useState } from "react";
import { apiListUntrackedInTheWay } from "../git/gitApi";
import type { InTheWay } from "../git/types";

/** null while loading; an empty list when nothing stands in the way or the list could not be read. */
export function useUntrackedInTheWay(repoPath: string | null, open: boolean, filePath?: string): InTheWay[] | null {
  const [found, setFound] = useState<InTheWay[] | null>(null);
  useEffect(() => {
    setFound(null);
    if (!open || repoPath === null) return;
    let live = true;
    apiListUntrackedInTheWay(repoPath, filePath).then(
      (list) => live && setFound(list),
      // The discard itself checks again and refuses rather than delete them.
      () => live && setFound([]),
    );
    return () => {
      live = false;
    };
  }, [repoPath, open, filePath]);
  return found;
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
