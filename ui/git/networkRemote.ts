// Which remote the toolbar's Fetch and Push act on: the one the checked-out
// branch tracks, else the only one, else "origin" when it is among several.
// git's own default ("origin") is never assumed where no such remote exists.
import type { Remotes } from "./types";

export type NetworkRemote =
  /** The remotes are not known yet: the command runs as git would run it. */
  | { kind: "unknown" }
  | { kind: "none" }
  /** Several remotes, none tracked and none named "origin": nothing says which. */
  | { kind: "unchosen" }
  | { kind: "remote"; name: string };

export function networkRemote(remotes: Remotes | null): NetworkRemote {
  if (remotes === null) return { kind: "unknown" };
  const { remotes: names, tracked } = remotes;
  if (tracked !== null && names.includes(tracked)) return { kind: "remote", name: tracked };
  if (names.length === 0) return { kind: "none" };
  if (names.length === 1) return { kind: "remote", name: names[0] };
  return names.includes("origin") ? { kind: "remote", name: "origin" } : { kind: "unchosen" };
}

/**
 * The remote a branch's pull request and first push go to: the remote of its
 * upstream when that is one of the repository's remotes (the longest that
 * prefixes it, as remote names may hold "/"), else the one Fetch and Push go to.
 */
export function branchRemote(remotes: Remotes | null, upstream: string | null | undefined): NetworkRemote {
  if (remotes !== null && upstream) {
    const owner = remotes.remotes.filter((name) => upstream.startsWith(`${name}/`)).sort((a, b) => b.length - a.length)[0];
    if (owner !== undefined) return { kind: "remote", name: owner };
  }
  return networkRemote(remotes);
}

/** The key of the text saying why nothing can be fetched or pushed, or null when something can. */
export function noRemoteReasonKey(target: NetworkRemote): string | null {
  if (target.kind === "none") return "toolbar.noRemote";
  if (target.kind === "unchosen") return "toolbar.noTrackedRemote";
  return null;
}

/** The remote argument for the command: left out while the remotes are not known. */
export const remoteArgument = (target: NetworkRemote) => (target.kind === "remote" ? target.name : undefined);
