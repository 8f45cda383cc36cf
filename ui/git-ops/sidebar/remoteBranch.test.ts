import { describe, expect, it } from "vitest";
import { remoteCandidates, resolveRemoteBranch } from "./remoteBranch";

describe("resolveRemoteBranch", () => {
  it.each([
    ["origin/feature", ["origin"], { remote: "origin", branch: "feature" }],
    ["a/b/x", ["a", "a/b"], { remote: "a/b", branch: "x" }],
    ["a/b/x", ["a"], { remote: "a", branch: "b/x" }],
    ["upstream/feature/deep", ["origin", "upstream"], { remote: "upstream", branch: "feature/deep" }],
    ["feature", ["origin"], { remote: "origin", branch: "feature" }],
    ["gone/topic", [], { remote: "gone", branch: "topic" }],
  ])("%s with remotes %j", (name, remotes, expected) => {
    expect(resolveRemoteBranch(name, remotes)).toEqual(expected);
  });

  it("tries the longest prefix first", () => {
    expect(remoteCandidates("a/b/c/x")).toEqual(["a/b/c", "a/b", "a"]);
    expect(remoteCandidates("x")).toEqual([]);
  });
});
