// The "Ignore this file" line, read back by git itself: it ignores the named
// file and no other file its characters would match as a pattern.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { literalIgnorePattern } from "./localFileMenuItems";

const repo = mkdtempSync(join(tmpdir(), "ignore-pattern-"));
execFileSync("git", ["init", "-q", repo]);
afterAll(() => rmSync(repo, { recursive: true, force: true }));

const ignored = (path: string) => {
  try {
    execFileSync("git", ["-C", repo, "check-ignore", "-q", "--no-index", "--", path], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
};

describe("literalIgnorePattern", () => {
  it.each([
    ["[draft].md", "d.md"],
    ["a*b.txt", "aXb.txt"],
    ["what?.txt", "whatX.txt"],
    ["#notes", "notes"],
    ["!keep", "keep"],
    ["back\\slash", "backslash"],
    ["trail  ", "trail"],
    ["sub/plain.log", "sub/other.log"],
  ])("ignores %j and not %j", (name, other) => {
    writeFileSync(join(repo, ".gitignore"), `${literalIgnorePattern(name)}\n`);
    expect([ignored(name), ignored(other)]).toEqual([true, false]);
  });
});
