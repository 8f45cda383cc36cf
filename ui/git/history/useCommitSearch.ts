// The commits a search shows, kept while the history pages in: a page appended
// to the loaded history is searched on its own and its matches are appended,
// so a search never reads the whole loaded history again for each page.
import { useMemo, useRef } from "react";
import { isExtensionOf } from "../graph/useGraphLayout";
import type { HistoryCommit } from "../repoTypes";
import { filterCommits } from "./commitSearch";

export interface SearchResult {
  commits: readonly HistoryCommit[];
  query: string;
  shown: HistoryCommit[];
}

/** The search of `commits` for `query`, continued from `previous` when only commits were appended. */
export function continueSearch(previous: SearchResult | null, commits: readonly HistoryCommit[], query: string): SearchResult {
  if (query.trim() === "") return { commits, query, shown: commits as HistoryCommit[] };
  if (previous && previous.query === query && previous.commits !== commits && isExtensionOf(commits, previous.commits)) {
    const fresh = filterCommits(commits.slice(previous.commits.length) as HistoryCommit[], query);
    return { commits, query, shown: fresh.length === 0 ? previous.shown : previous.shown.concat(fresh) };
  }
  if (previous && previous.query === query && previous.commits === commits) return previous;
  return { commits, query, shown: filterCommits(commits as HistoryCommit[], query) };
}

export function useCommitSearch(commits: readonly HistoryCommit[], query: string): HistoryCommit[] {
  const saved = useRef<SearchResult | null>(null);
  return useMemo(() => {
    saved.current = continueSearch(saved.current, commits, query);
    return saved.current.shown;
  }, [commits, query]);
}
