// The diff of each review scope, and the file paths a diff touches.
import { apiGetBranchDiff, apiGetDiff, apiGetDiffRange, apiGetLocalChangesDiff, apiGetStagedDiffRaw } from "../git/gitApi";
import type { DiffResult } from "../git/types";
import { EMPTY_TREE_HASH } from "./assetContext";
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

/** A commit diff as unified text; the same path stands on both sides. */
export function diffToUnifiedText(result: DiffResult): string {
  return result.files
    .map((file) => {
      const header = [`diff --git a/${file.path} b/${file.path}`, `--- a/${file.path}`, `+++ b/${file.path}`];
      const hunks = file.hunks.map((hunk) =>
        [
          `@@ -${hunk.old_start},${hunk.old_lines} +${hunk.new_start},${hunk.new_lines} @@`,
          ...hunk.lines.map((line) => `${line.line_type === "add" ? "+" : line.line_type === "remove" ? "-" : " "}${line.content}`),
        ].join("\n"),
      );
      return [...header, ...hunks].join("\n");
    })
    .join("\n\n");
}

/** The paths of the diff's file headers, in order, duplicates kept. */
export function extractDiffFilePaths(diff: string): string[] {
  const paths: string[] = [];
  for (const line of diff.split("\n")) {
    if (!line.startsWith("diff --git a/")) continue;
    const rest = line.slice("diff --git a/".length);
    const split = rest.indexOf(" b/");
    if (split >= 0) paths.push(rest.slice(0, split));
  }
  return paths;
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
        const result = await apiGetDiff(repoPath, commit.hash, commit.parents.length > 1);
        return { diff: diffToUnifiedText(result), oldRev: oldSideOf(commit), newRev: commit.hash };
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
