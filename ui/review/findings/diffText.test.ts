import { describe, expect, it } from "vitest";
import { seededRandom } from "../../secrets/testing/namedBindings";
import { diffNewSideLines, diffToUnifiedText, extractDiffFilePaths } from "./diffText";

describe("extractDiffFilePaths", () => {
  it.each([
    ["one file", "diff --git a/a.ts b/a.ts\n--- a/a.ts\n+++ b/a.ts\n@@ -1 +1 @@\n-x\n+y", ["a.ts"]],
    ["headers later on, the last without a line end", "diff --git a/a b/a\n+x\n\ndiff --git a/b c/d b/b c/d\n+y\ndiff --git a/e b/e", ["a", "b c/d", "e"]],
    ["a header's text inside a line is no header", "diff --git a/a b/a\n+diff --git a/x b/x\n text diff --git a/y b/y", ["a"]],
    ["a line before the first header", "note\ndiff --git a/a b/a\n", ["a"]],
    ["the same path twice is kept twice", "diff --git a/a b/a\ndiff --git a/a b/a\n", ["a", "a"]],
    ["no header", "+diff --git a/x b/x\n", []],
  ])("%s", async (_, diff, paths) => {
    expect(await extractDiffFilePaths(diff)).toEqual(paths);
  });

  it("read a slice per task, every diff of a generated thousand gives the paths its header lines name, wherever the slices cut", async () => {
    const draw = seededRandom(0x2545f491);
    const random = (below: number) => Math.floor(draw() * below);
    const LINES = ["diff --git a/p b/p", "diff --git a/a b/c b/a b/c", "+diff --git a/x b/x", " diff --git a/y b/y", "diff --git a/no-split", "", "+x", "-", "@@ -1 +1 @@", "diff --git a/"];
    for (let round = 0; round < 1000; round += 1) {
      const lines = Array.from({ length: random(30) }, () => LINES[random(LINES.length)] + (random(4) === 0 ? String(random(100)) : ""));
      const diff = lines.join("\n") + (random(2) ? "\n" : "");
      const header = "diff --git a/";
      const expected = diff
        .split("\n")
        .filter((line) => line.startsWith(header) && line.indexOf(" b/", header.length) >= 0)
        .map((line) => line.slice(header.length, line.indexOf(" b/", header.length)));
      let pauses = 0;
      const sliceLength = 1 + random(40);
      const sliced = await extractDiffFilePaths(diff, async () => void (pauses += 1), sliceLength);
      expect({ diff, sliced }).toEqual({ diff, sliced: expected });
      expect(pauses).toBe(Math.max(0, Math.ceil(diff.length / sliceLength) - 1));
    }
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
