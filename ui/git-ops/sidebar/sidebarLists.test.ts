import { describe, expect, it } from "vitest";
import { flattenBranchTree } from "./branchTree";
import { localBranchTree, remoteBranchTree, shortError } from "./sidebarLists";
import type { Branch } from "../../git/types";

const localTreeRows = (branches: Branch[], collapsed: Set<string>) => flattenBranchTree(localBranchTree(branches), collapsed);
const remoteTreeRows = (branches: Branch[], collapsed: Set<string>) => flattenBranchTree(remoteBranchTree(branches), collapsed);

const b = (name: string, isRemote = false, isCurrent = false) => ({ name, is_remote: isRemote, is_current: isCurrent });

describe("sidebar lists", () => {
  it("hides remote branches shadowed by a local one, except main and master", () => {
    const branches = [b("main", false, true), b("feature"), b("origin/main", true), b("origin/feature", true), b("origin/old", true), b("origin", true), b("upstream/topic", true)];
    expect(remoteTreeRows(branches, new Set()).map((r) => [r.type, r.name, r.originalName ?? r.fullPath])).toEqual([
      ["folder", "upstream", "remote-upstream"],
      ["branch", "topic", "upstream/topic"],
      ["branch", "main", "origin/main"],
      ["branch", "old", "origin/old"],
    ]);
  });

  it("collapses local and remote folders of one name apart", () => {
    const branches = [b("feature/a"), b("origin/feature/b", true)];
    expect(localTreeRows(branches, new Set(["feature"])).map((r) => r.name)).toEqual(["feature"]);
    expect(remoteTreeRows(branches, new Set(["feature"])).map((r) => r.name)).toEqual(["feature", "b"]);
    expect(remoteTreeRows(branches, new Set(["remote-feature"])).map((r) => r.name)).toEqual(["feature"]);
  });

  it("cuts the header's error after 40 characters", () => {
    expect(shortError("x".repeat(40))).toBe("x".repeat(40));
    expect(shortError("x".repeat(41))).toBe(`${"x".repeat(40)}...`);
  });
});
