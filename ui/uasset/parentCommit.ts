// What a "<commit>^" revision stands for: the commit's first parent, found in the commit log.
import { apiGetCommits } from "../git/gitApi";
import type { UassetCommit } from "./assetApi";

const PAGE = 500;
/** How far back the log is read for the commit and its parent before giving up. */
const MAX_PAGES = 40;

/** The commit a "<hash>^" revision names, or undefined for any other revision. */
export function parentOf(revision: string | undefined): string | undefined {
  const match = revision ? /^([0-9a-f]{4,40})\^$/i.exec(revision) : null;
  return match ? match[1]!.toLowerCase() : undefined;
}

/**
 * How a revision reads as a label when no commit of the history names it: a commit hash (with
 * any "^" or "~n" after it) by its short form, "<short hash>^" for a parent not yet known; a
 * branch or another name as it is.
 */
export function shortRevision(revision: string): string {
  const hash = /^([0-9a-f]{8,40})((?:[~^][0-9]*)*)$/i.exec(revision);
  return hash ? `${hash[1]!.slice(0, 7).toLowerCase()}${hash[2]}` : revision;
}

/**
 * The first parent of the commit a "<hash>^" revision names, read from the log page by page;
 * undefined when the revision is of another form, the commit has no parent or neither is found.
 */
export async function findParentCommit(repoPath: string, revision: string): Promise<UassetCommit | undefined> {
  const child = parentOf(revision);
  if (!child) return undefined;
  let parent: string | undefined;
  for (let page = 0; page < MAX_PAGES; page++) {
    const commits = await apiGetCommits(repoPath, undefined, PAGE, page * PAGE);
    for (const commit of commits) {
      if (parent === undefined && commit.hash.toLowerCase().startsWith(child)) {
        parent = commit.parents[0];
        if (parent === undefined) return undefined;
      }
      if (parent !== undefined && commit.hash === parent) {
        return { hash: commit.hash, shortHash: commit.short_hash, author: commit.author, date: commit.date, subject: commit.message };
      }
    }
    if (commits.length < PAGE) return undefined;
  }
  return undefined;
}
