// Splitting a remote-tracking branch name ("upstream/feature/x") into its
// remote and the branch on that remote.

export interface RemoteBranch {
  remote: string;
  branch: string;
}

/** The remote names that could own `fullName`, longest first: "a/b/x" gives "a/b", then "a". */
export function remoteCandidates(fullName: string): string[] {
  const candidates: string[] = [];
  for (let i = fullName.lastIndexOf("/"); i > 0; i = fullName.lastIndexOf("/", i - 1)) {
    candidates.push(fullName.slice(0, i));
  }
  return candidates;
}

/**
 * The remote and branch of `fullName`, choosing the longest of the
 * repository's `remotes` that prefixes it; with none matching, the text
 * before the first "/" (or "origin" when there is none).
 */
export function resolveRemoteBranch(fullName: string, remotes: readonly string[]): RemoteBranch {
  const known = new Set(remotes);
  const match = remoteCandidates(fullName).find((c) => known.has(c));
  if (match) return { remote: match, branch: fullName.slice(match.length + 1) };
  const slash = fullName.indexOf("/");
  if (slash > 0) return { remote: fullName.slice(0, slash), branch: fullName.slice(slash + 1) };
  return { remote: "origin", branch: slash === 0 ? fullName.slice(1) : fullName };
}
