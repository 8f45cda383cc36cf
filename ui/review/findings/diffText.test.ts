import { describe, expect, it } from "vitest";
import { diffNewSideLines, diffToUnifiedText, extractDiffFilePaths } from "./diffText";

describe("extractDiffFilePaths", () => {
  it.each([
    ["one file", "diff --git a/a.ts b/a.ts\n--- a/a.ts\n+++ b/a.ts\n@@ -1 +1 @@\n-x\n+y", ["a.ts"]],
    ["headers later on, the last without a line end", "diff --git a/a b/a\n+x\n\ndiff --git a/b c/d b/b c/d\n+y\ndiff --git a/e b/e", ["a", "b c/d", "e"]],
    ["a header's text inside a line is no header", "diff --git a/a b/a\n+diff --git a/x b/x\n text diff --git a/y b/y", ["a"]],
    ["a line before the first header", "note\ndiff --git a/a b/a\n", ["a"]],
    ["the same path twice is kept twice", "diff --git a/a b/a\ndiff --git a/a b/a\n", ["a", "a"]],
    ["no header", "+diff --git a/x b/x\n", []],
  ])("%s", (_, diff, paths) => {
    expect(extractDiffFilePaths(diff)).toEqual(paths);
  });
});

describe("diffToUnifiedText", () => {
  it("writes each file with its header and hunks, files apart by an empty line", () => {
    const hunk = { old_start: 1, old_lines: 1, new_start: 1, new_lines: 2, header: "", lines: [
      { line_type: "remove", content: "a" }, { line_type: "add", content: "b" }, { line_type: "context", content: "c" },
    ] };
    const text = diffToUnifiedText({ files: [{ path: "x", hunks: [hunk] }, { path: "y", hunks: [] }] } as never);
    expect(text).toBe("diff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1,1 +1,2 @@\n-a\n+b\n c\n\ndiff --git a/y b/y\n--- a/y\n+++ b/y");
  });
});

describe("the new side's lines of a file in a review's diff", () => {
  const diff = [
    "diff --git a/a.ts b/a.ts",
    "--- a/a.ts",
    "+++ b/a.ts",
    "@@ -1,4 +1,3 @@",
    " one",
    "-two",
    "++++ added, looks like a header",
    " three",
    "-four",
    "@@ -10 +10,2 @@",
    " ten\r",
    "+eleven",
    "\\ No newline at end of file",
    "diff --git a/b.ts b/b.ts",
    "--- a/b.ts",
    "+++ b/b.ts",
    "@@ -1 +1 @@",
    "-x",
    "+y",
  ].join("\n");
  it.each([
    ["a.ts", 1, 3, "one\n+++ added, looks like a header\nthree"],
    ["a.ts", 10, 11, "ten\neleven"],
    ["a.ts", 3, 4, null],
    ["a.ts", 5, 5, null],
    ["b.ts", 1, 1, "y"],
    ["c.ts", 1, 1, null],
  ])("%s lines %i..%i", (file, first, last, expected) => {
    expect(diffNewSideLines(diff, file, first, last)).toBe(expected);
  });
});
