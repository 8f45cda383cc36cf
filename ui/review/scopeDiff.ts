// The diff of each review scope. A whole change can run to megabytes: it is
// read in parts, and a commit's diff is written out as text off the main thread.
import { apiGetBranchDiff, apiGetDiffJsonText, apiGetDiffRange, apiGetLocalChangesDiff, apiGetStagedDiffRaw } from "../git/gitApi";
import { EMPTY_TREE_HASH } from "./assets/assetContext";
import { offMainThread } from "./secret-gate/gateWorker";
import type { ReviewScope } from "./reviewTypes";

export interface SelectedCommit {
  hash: string;
  parents: string[];
  date: string;
}

export interface ScopeDiff {
  diff: string;
  oldRev: string | null;
  newRev: string | null;
}

const oldSideOf = (commit: SelectedCommit) => (commit.parents.length > 0 ? `${commit.hash}^` : EMPTY_TREE_HASH);

export async function fetchScopeDiff(repoPath: string, scope: ReviewScope, selectedCommits: readonly SelectedCommit[] = []): Promise<ScopeDiff> {
  switch (scope.type) {
    case "local":
      return { diff: await apiGetLocalChangesDiff(repoPath, "all"), oldRev: null, newRev: null };
    case "staged":
      return { diff: await apiGetStagedDiffRaw(repoPath), oldRev: null, newRev: null };
    case "unstaged":
      return { diff: await apiGetLocalChangesDiff(repoPath, "unstaged"), oldRev: null, newRev: null };
    case "commits": {
      if (selectedCommits.length === 1) {
        const commit = selectedCommits[0];
        const reply = await apiGetDiffJsonText(repoPath, commit.hash, commit.parents.length > 1);
        return { diff: await offMainThread("unifiedDiffOfReply", reply), oldRev: oldSideOf(commit), newRev: commit.hash };
      }
      const byDate = [...selectedCommits].sort((a, b) => Date.parse(b.date) - Date.parse(a.date));
      const newest = byDate[0];
      const oldest = byDate[byDate.length - 1];
      if (!newest || !oldest) return { diff: "", oldRev: null, newRev: null };
      const from = oldSideOf(oldest);
      return { diff: await apiGetDiffRange(repoPath, from, newest.hash), oldRev: from, newRev: newest.hash };
    }
    case "range": {
      const [from, to] = scope.refs ?? [];
      return { diff: await apiGetDiffRange(repoPath, from, to), oldRev: from, newRev: to };
    }
    case "branch": {
      const [compare, base] = scope.refs ?? [];
      return { diff: await apiGetBranchDiff(repoPath, compare, base), oldRev: base, newRev: compare };
    }
  }
}
