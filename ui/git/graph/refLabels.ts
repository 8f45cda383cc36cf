// Ref labels of history rows (branches, remote branches, tags, stashes, HEAD)
// and the colour rules they share with the graph's lanes.
import { getContrastTextColor } from "../../settings/colors";
import { LANE_COLORS } from "./graphConstants";

export type RefKind = "head" | "localBranch" | "remoteBranch" | "tag" | "stash";

/**
 * A stable, non-negative number for a text. Only the shift wraps at 32 bits;
 * the sum is exact, so the value may grow beyond 32 bits.
 */
export function hashString(text: string): number {
  let h = 0;
  for (let i = 0; i < text.length; i++) {
    const shifted = (h | 0) << 5;
    h = text.charCodeAt(i) + (shifted - h);
  }
  return Math.abs(h);
}

export function refKind(label: string): RefKind {
  if (label === "HEAD") return "head";
  if (label.startsWith("stash@{")) return "stash";
  if (label.startsWith("tag:")) return "tag";
  if (label.startsWith("remote:")) return "remoteBranch";
  return "localBranch";
}

/** The text a label shows. */
export function stripRefPrefix(label: string): string {
  if (label.startsWith("remote:")) return label.slice("remote:".length);
  if (label.startsWith("tag:")) return label.slice("tag:".length);
  return label;
}

/** The name that decides a label's colour: a remote branch loses its remote, so it shares its local branch's colour. */
function colorName(label: string): string {
  if (label.startsWith("remote:")) {
    const rest = label.slice("remote:".length);
    const slash = rest.indexOf("/");
    return slash >= 0 ? rest.slice(slash + 1) : rest;
  }
  if (label.startsWith("tag:")) return label.slice("tag:".length);
  return label;
}

export function laneColorForRef(label: string): string {
  return LANE_COLORS[hashString(colorName(label)) % LANE_COLORS.length];
}

export function labelColors(color: string): { background: string; text: string } {
  return { background: color, text: getContrastTextColor(color) };
}

const SORT_RANK: Record<RefKind, number> = { head: 0, localBranch: 1, remoteBranch: 2, tag: 3, stash: 4 };

export function sortRefLabels(labels: readonly string[]): string[] {
  return [...labels].sort((a, b) => SORT_RANK[refKind(a)] - SORT_RANK[refKind(b)] || a.localeCompare(b));
}

const COLOR_RANK: Partial<Record<RefKind, number>> = { localBranch: 0, remoteBranch: 1, tag: 2, stash: 3 };

/** The label that names a commit's colour: local branches first, then remote ones, tags, stashes; never "HEAD". */
export function preferredColorRef(labels: readonly string[] | undefined): string | undefined {
  let best: string | undefined;
  let bestRank = Infinity;
  for (const label of labels ?? []) {
    const rank = COLOR_RANK[refKind(label)];
    if (rank === undefined) continue;
    if (rank < bestRank || (rank === bestRank && best !== undefined && label < best)) {
      best = label;
      bestRank = rank;
    }
  }
  return best;
}

/** The colour of a commit when a lane is opened for it. */
export function commitColor(hash: string, labels: readonly string[] | undefined): string {
  const ref = preferredColorRef(labels);
  return ref !== undefined ? laneColorForRef(ref) : LANE_COLORS[hashString(hash) % LANE_COLORS.length];
}
