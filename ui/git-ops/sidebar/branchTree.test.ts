import { describe, expect, it } from "vitest";
import { buildBranchTree, flattenBranchTree } from "./branchTree";

const branches = (...names: string[]) => names.map((name) => ({ name, isCurrent: name === "main" }));

describe("buildBranchTree", () => {
  it("puts one level of folders before branches, each sorted by name", () => {
    const tree = buildBranchTree(branches("main", "feature/b/c", "fix", "feature/a"));
    expect(tree.map((n) => [n.type, n.name])).toEqual([["folder", "feature"], ["branch", "fix"], ["branch", "main"]]);
    expect(tree[0].children!.map((c) => [c.name, c.fullPath, c.level])).toEqual([
      ["a", "feature/a", 1],
      ["b/c", "feature/b/c", 1],
    ]);
    expect(tree.find((n) => n.name === "main")).toMatchObject({ isCurrent: true, fullPath: "main", level: 0 });
  });

  it("keeps the original name of shortened remote entries and flattens without collapsed folders", () => {
    const tree = buildBranchTree(
      [{ name: "upstream/topic", isCurrent: false, originalName: "upstream/topic" }, { name: "main", isCurrent: false, originalName: "origin/main" }],
      true,
    );
    expect(tree[1]).toMatchObject({ name: "main", originalName: "origin/main", isRemote: true });
    expect(flattenBranchTree(tree, new Set()).map((n) => n.name)).toEqual(["upstream", "topic", "main"]);
    expect(flattenBranchTree(tree, new Set(["upstream"])).map((n) => n.name)).toEqual(["upstream", "main"]);
  });
});
