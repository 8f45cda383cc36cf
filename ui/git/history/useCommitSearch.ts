// The commits a search shows, kept while the history pages in: a page appended
// to the loaded history is searched on its own and its matches are appended,
// so a search never reads the whole loaded history again for each page. A task
// searches a bounded number of rows; the rest are searched in the tasks after
// it, the matches so far shown meanwhile, so a search of a million loaded
// commits never holds the window for all of them.
import { useEffect, useMemo, useReducer, useRef } from "react";
import type { CommitHistory, CommitRows } from "../commitHistory";
import { CommitMatches, matchingRows } from "./commitSearch";

/** Rows of the loaded history one task searches. */
export const SEARCHED_PER_TASK = 20_000;

export interface SearchResult {
  history: CommitHistory;
  query: string;
  shown: CommitRows;
  /** How many rows of `history` are searched. */
  searched: number;
}

/**
 * The search of `history` for `query`, continued from `previous` when only commits
 * were appended or rows remain to be searched; at most `perTask` rows are searched.
 */
export function continueSearch(previous: SearchResult | null, history: CommitHistory, query: string, perTask = SEARCHED_PER_TASK): SearchResult {
  if (query.trim() === "") return { history, query, shown: history, searched: history.length };
  const continues = previous !== null && previous.query === query && previous.shown instanceof CommitMatches && previous.history.isPrefixOf(history);
  if (continues && previous.history === history && previous.searched === history.length) return previous;
  const from = continues ? previous.searched : 0;
  const searched = Math.min(history.length, from + perTask);
  const fresh = matchingRows(history, query, from, searched);
  if (!continues) return { history, query, shown: new CommitMatches(history, fresh), searched };
  // Nothing new matched: the shown rows stay the same value (the older history reads the same rows).
  const shown = fresh.length === 0 ? previous.shown : (previous.shown as CommitMatches).extended(history, fresh);
  return { history, query, shown, searched };
}

export interface CommitSearch {
  shown: CommitRows;
  /** How many loaded commits the search has read so far. */
  searched: number;
}

export function useCommitSearch(history: CommitHistory, query: string): CommitSearch {
  const saved = useRef<SearchResult | null>(null);
  const [turn, nextTurn] = useReducer((n: number) => n + 1, 0);
  const result = useMemo(() => {
    saved.current = continueSearch(saved.current, history, query);
    return saved.current;
    // `turn` searches the next rows.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [history, query, turn]);
  useEffect(() => {
    if (result.searched >= history.length) return;
    const timer = setTimeout(nextTurn, 0);
    return () => clearTimeout(timer);
  }, [result, history]);
  return useMemo(() => ({ shown: result.shown, searched: result.searched }), [result]);
}
