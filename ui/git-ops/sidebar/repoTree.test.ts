import { describe, expect, it } from "vitest";
import { findParentRepo, flattenRepoTree, groupReposByParent } from "./repoTree";

const entry = (id: string, parentRepoId: string | null = null) => ({ id, parentRepoId });

describe("repository tree", () => {
  it("walks depth first, marking levels and last children; orphans are not reached", () => {
    const list = [entry("/a"), entry("/a/sub1", "/a"), entry("/b"), entry("/a/sub2", "/a"), entry("/a/sub1/x", "/a/sub1"), entry("/z/y", "/z")];
    const rows = flattenRepoTree(list).map((r) => [r.repo.id, r.level, r.isLastChild]);
    expect(rows).toEqual([
      ["/a", 0, false],
      ["/a/sub1", 1, false],
      ["/a/sub1/x", 2, true],
      ["/a/sub2", 1, true],
      ["/b", 0, true],
    ]);
    expect(groupReposByParent([]).get(null)).toEqual([]);
    expect(findParentRepo(list[1], list)?.id).toBe("/a");
    expect(findParentRepo(list[5], list)).toBeNull();
  });
});
