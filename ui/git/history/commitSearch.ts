// The loaded commits a search shows: subject or author containing the query,
// or a hash starting with it. The rows are read from the compact history one
// by one; only the matching rows' places are kept.
import type { CommitHistory, CommitRows } from "../commitHistory";
import type { HistoryCommit } from "../repoTypes";

/**
 * The rows of `history` at the first `length` places `rows` (ascending) names.
 * Matches found later are appended to the same list, so each value still reads
 * the rows it had.
 */
export class CommitMatches implements CommitRows {
  constructor(
    readonly history: CommitHistory,
    private readonly rows: number[],
    readonly length = rows.length,
  ) {}

  /** These matches followed by `more`, over `history` (this one's or a longer one it is the front of). */
  extended(history: CommitHistory, more: readonly number[]): CommitMatches {
    const rows = this.rows.length === this.length ? this.rows : this.rows.slice(0, this.length);
    for (const row of more) rows.push(row);
    return new CommitMatches(history, rows);
  }

  at(index: number): HistoryCommit {
    return this.history.at(this.rows[index]);
  }

  indexOf(hash: string): number {
    const row = this.history.indexOf(hash);
    if (row < 0) return -1;
    let low = 0;
    let high = this.length - 1;
    while (low <= high) {
      const mid = (low + high) >> 1;
      if (this.rows[mid] === row) return mid;
      if (this.rows[mid] < row) low = mid + 1;
      else high = mid - 1;
    }
    return -1;
  }
}

/** The places of the rows from `from` until `to` that match `query`. */
export function matchingRows(history: CommitHistory, query: string, from = 0, to = history.length): number[] {
  const q = query.trim().toLowerCase();
  const rows: number[] = [];
  for (let i = from; i < Math.min(to, history.length); i++) if (q === "" || history.matches(i, q)) rows.push(i);
  return rows;
}
