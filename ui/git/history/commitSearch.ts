// The loaded commits a search shows: subject or author containing the query,
// or a hash starting with it. The rows are read from the compact history one
// by one; only the matching rows' places are kept.
import type { CommitHistory, CommitRows } from "../commitHistory";
import type { HistoryCommit } from "../repoTypes";

/** The rows of `history` at the places `rows` (ascending) names. */
export class CommitMatches implements CommitRows {
  constructor(
    readonly history: CommitHistory,
    readonly rows: readonly number[],
  ) {}

  get length(): number {
    return this.rows.length;
  }

  at(index: number): HistoryCommit {
    return this.history.at(this.rows[index]);
  }

  indexOf(hash: string): number {
    const row = this.history.indexOf(hash);
    if (row < 0) return -1;
    let low = 0;
    let high = this.rows.length - 1;
    while (low <= high) {
      const mid = (low + high) >> 1;
      if (this.rows[mid] === row) return mid;
      if (this.rows[mid] < row) low = mid + 1;
      else high = mid - 1;
    }
    return -1;
  }
}

/** The places of the rows from `from` on that match `query`. */
export function matchingRows(history: CommitHistory, query: string, from = 0): number[] {
  const q = query.trim().toLowerCase();
  const rows: number[] = [];
  for (let i = from; i < history.length; i++) if (q === "" || history.matches(i, q)) rows.push(i);
  return rows;
}
