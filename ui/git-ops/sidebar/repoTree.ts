// The sidebar's list of opened repositories with their submodule entries below them.
import type { RepoEntry } from "../../git/repoTypes";

type TreeEntry = Pick<RepoEntry, "id" | "parentRepoId">;

export interface RepoRow<T extends TreeEntry = RepoEntry> {
  repo: T;
  level: number;
  isLastChild: boolean;
}

export const isSubmoduleRepo = (entry: TreeEntry): boolean => entry.parentRepoId !== null;

export function findParentRepo<T extends TreeEntry>(entry: T, entries: T[]): T | null {
  return entries.find((e) => e.id === entry.parentRepoId) ?? null;
}

export function groupReposByParent<T extends TreeEntry>(entries: T[]): Map<string | null, T[]> {
  const groups = new Map<string | null, T[]>([[null, []]]);
  for (const entry of entries) {
    const key = entry.parentRepoId;
    groups.set(key, [...(groups.get(key) ?? []), entry]);
  }
  return groups;
}

export function flattenRepoTree<T extends TreeEntry>(entries: T[]): RepoRow<T>[] {
  const groups = groupReposByParent(entries);
  const rows: RepoRow<T>[] = [];
  const seen = new Set<string>();
  const walk = (parent: string | null, level: number) => {
    const children = groups.get(parent) ?? [];
    children.forEach((repo, index) => {
      if (seen.has(repo.id)) return; // an entry listed as its own ancestor is shown once
      seen.add(repo.id);
      rows.push({ repo, level, isLastChild: index === children.length - 1 });
      walk(repo.id, level + 1);
    });
  };
  walk(null, 0);
  return rows;
}
