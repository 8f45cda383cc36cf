// The commits a search shows, kept while the history pages in: a page appended
// to the loaded history is searched on its own and its matches are appended,
// so a search never reads the whole loaded history again for each page.
import { useMemo, useRef } from "react";
import type { CommitHistory, CommitRows } from "../commitHistory";
import { CommitMatches, matchingRows } from "./commitSearch";

export interface SearchResult {
  history: CommitHistory;
  query: string;
  shown: CommitRows;
}

/** The search of `history` for `query`, continued from `previous` when only commits were appended. */
export function continueSearch(previous: SearchResult | null, history: CommitHistory, query: string): SearchResult {
  if (query.trim() === "") return { history, query, shown: history };
  if (previous && previous.query === query && previous.history === history) return previous;
  if (previous && previous.query === query && previous.shown instanceof CommitMatches && previous.history.isPrefixOf(history)) {
    const fresh = matchingRows(history, query, previous.history.length);
    // Nothing new matched: the shown rows stay the same value (the older history reads the same rows).
    if (fresh.length === 0) return { history, query, shown: previous.shown };
    return { history, query, shown: new CommitMatches(history, previous.shown.rows.concat(fresh)) };
  }
  return { history, query, shown: new CommitMatches(history, matchingRows(history, query)) };
}

export function useCommitSearch(history: CommitHistory, query: string): CommitRows {
  const saved = useRef<SearchResult | null>(null);
  return useMemo(() => {
    saved.current = continueSearch(saved.current, history, query);
    return saved.current.shown;
  }, [history, query]);
}
