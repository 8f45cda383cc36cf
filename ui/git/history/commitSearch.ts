import type { HistoryCommit } from "../repoTypes";

/** The loaded commits a search shows: subject or author containing the query, or a hash starting with it. */
export function filterCommits(commits: HistoryCommit[], query: string): HistoryCommit[] {
  const q = query.trim().toLowerCase();
  if (q === "") return commits;
  return commits.filter(
    (c) =>
      c.message.toLowerCase().includes(q) ||
      c.author.toLowerCase().includes(q) ||
      c.hash.toLowerCase().startsWith(q) ||
      c.shortHash.toLowerCase().startsWith(q),
  );
}
