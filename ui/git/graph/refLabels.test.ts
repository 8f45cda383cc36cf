import { describe, expect, it } from "vitest";
import { commitColor, hashString, laneColorForRef, preferredColorRef, refKind, sortRefLabels, stripRefPrefix } from "./refLabels";

describe("ref labels", () => {
  it("hashes without wrapping the sum", () => {
    expect(hashString("main")).toBe(3343801);
    expect(hashString("origin")).toBe(1008619738);
    expect(hashString("feature/x")).toBe(3874462623);
    expect(hashString("")).toBe(0);
  });

  it.each([
    ["HEAD", "head", "HEAD"],
    ["stash@{0}", "stash", "stash@{0}"],
    ["tag:v1.0", "tag", "v1.0"],
    ["remote:origin/main", "remoteBranch", "origin/main"],
    ["feature/x", "localBranch", "feature/x"],
  ])("%s is a %s showing %s", (label, kind, shown) => {
    expect(refKind(label)).toBe(kind);
    expect(stripRefPrefix(label)).toBe(shown);
  });

  it("gives a remote branch its local branch's colour", () => {
    expect(laneColorForRef("remote:origin/main")).toBe(laneColorForRef("main"));
    expect(laneColorForRef("main")).toBe("#3fb950");
    expect(laneColorForRef("tag:main")).toBe("#3fb950");
  });

  it("prefers local branches, then remote ones, tags and stashes, never HEAD", () => {
    expect(preferredColorRef(["HEAD", "remote:origin/b", "zeta", "alpha"])).toBe("alpha");
    expect(preferredColorRef(["stash@{0}", "tag:v1", "remote:origin/x"])).toBe("remote:origin/x");
    expect(preferredColorRef(["HEAD"])).toBeUndefined();
    expect(commitColor("abc", ["HEAD"])).toBe(commitColor("abc", undefined));
  });

  it("sorts HEAD, local, remote, tags, stashes", () => {
    expect(sortRefLabels(["stash@{0}", "tag:v1", "remote:origin/main", "main", "HEAD", "dev"])).toEqual([
      "HEAD",
      "dev",
      "main",
      "remote:origin/main",
      "tag:v1",
      "stash@{0}",
    ]);
  });
});
