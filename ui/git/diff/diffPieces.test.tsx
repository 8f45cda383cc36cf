import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { highlightedLinesFor } from "./highlight";
import type { DiffLine } from "../types";
import { foldSegments } from "./folding";
import { displayHunkHeader, formatHunkHeader } from "./hunkHeader";
import { languageForPath } from "./languages";
import { pairSplitRows } from "./pairSplitRows";
import { lineIndexOf } from "./hunkLineIndex";
import { buildDiffRows, lineColumns } from "./diffRows";

const ctx = (o: number, n: number): DiffLine => ({ line_type: "context", content: `c${o}`, old_line_no: o, new_line_no: n });
const del = (o: number): DiffLine => ({ line_type: "remove", content: `r${o}`, old_line_no: o, new_line_no: null });
const add = (n: number): DiffLine => ({ line_type: "add", content: `a${n}`, old_line_no: null, new_line_no: n });

describe("hunk headers", () => {
  it.each([
    [{ old_start: 5, old_lines: 1, new_start: 5, new_lines: 2 }, "@@ -5 +5,2 @@", "@@ -5,1 +5,2 @@"],
    [{ old_start: 0, old_lines: 0, new_start: 1, new_lines: 3 }, "@@ -0,0 +1,3 @@", "@@ -0,0 +1,3 @@"],
    [{ old_start: 12, old_lines: 1, new_start: 12, new_lines: 1 }, "@@ -12 +12 @@", "@@ -12,1 +12,1 @@"],
  ])("%o is sent as %s and shown as %s", (hunk, sent, shown) => {
    expect(formatHunkHeader(hunk)).toBe(sent);
    expect(displayHunkHeader(hunk)).toBe(shown);
  });
});

describe("pairSplitRows", () => {
  it("pairs removed lines with the added lines after them and pads the shorter side", () => {
    const rows = pairSplitRows({ lines: [del(1), del(2), add(1), add(2), add(3), ctx(3, 4), add(5)] });
    expect(rows.map((r) => [r.left.kind, r.left.lineNo, r.right.kind, r.right.lineNo])).toEqual([
      ["remove", 1, "add", 1],
      ["remove", 2, "add", 2],
      ["empty", null, "add", 3],
      ["context", 3, "context", 4],
      ["empty", null, "add", 5],
    ]);
  });

  it("gives removed lines without additions an empty right side", () => {
    expect(pairSplitRows({ lines: [del(1), ctx(2, 1)] }).map((r) => r.right.kind)).toEqual(["empty", "context"]);
  });
});

describe("foldSegments", () => {
  const fold = (kinds: string, keep: number, expanded: number[] = []) =>
    foldSegments(kinds.length, (i) => kinds[i] === "c", keep, new Set(expanded));

  it("draws a run of exactly 2 × s + 1 whole and folds one longer", () => {
    expect(fold("ccccccc+", 3)).toEqual([{ kind: "items", start: 0, end: 8 }]);
    expect(fold("+cccccccc+", 3)).toEqual([
      { kind: "items", start: 0, end: 4 },
      { kind: "folded", runStart: 1, start: 4, count: 2 },
      { kind: "items", start: 6, end: 10 },
    ]);
  });

  it("with s = 0 turns two or more unchanged lines into one bar and keeps a single one", () => {
    expect(fold("cc+c", 0)).toEqual([
      { kind: "folded", runStart: 0, start: 0, count: 2 },
      { kind: "items", start: 2, end: 4 },
    ]);
  });

  it("draws an expanded run whole", () => {
    expect(fold("+cccccccc", 3, [1])).toEqual([{ kind: "items", start: 0, end: 9 }]);
  });
});

describe("languageForPath", () => {
  it.each([
    ["docs/Makefile", "makefile"],
    ["CMakeLists.txt", undefined],
    ["src\\main.RS", "rust"],
    ["a/b.cs", "csharp"],
    ["notes.txt", undefined],
    ["Dockerfile", "docker"],
    ["x/.gitignore", "git"],
  ])("%s is %s", (path, language) => expect(languageForPath(path)).toBe(language));
});

describe("comments in highlighted lines", () => {
  const styles = (lines: DiffLine[], path: string, index: number) => {
    const { container } = render(<>{highlightedLinesFor(lines, path)!.get(index)}</>);
    return Array.from(container.querySelectorAll("span")).map((s) => [s.textContent, s.getAttribute("style") ?? ""]);
  };
  const comment = "--token-comment";

  it("colours a line inside a block comment as comment, on each side, until the comment ends", () => {
    const lines: DiffLine[] = [
      { line_type: "context", content: "/* Returns", old_line_no: 1, new_line_no: 1 },
      { line_type: "remove", content: " * return if the value is null", old_line_no: 2, new_line_no: null },
      { line_type: "add", content: " * return when the value is null */ return x;", old_line_no: null, new_line_no: 2 },
      { line_type: "context", content: "return y;", old_line_no: 3, new_line_no: 3 },
    ];
    for (const [text, style] of styles(lines, "a.ts", 1)) expect(style, text!).toContain(comment);
    const closing = styles(lines, "a.ts", 2);
    expect(closing[0][1]).toContain(comment);
    expect(closing.find(([t]) => t === "return")![1]).toContain("--token-keyword");
    expect(styles(lines, "a.ts", 3).find(([t]) => t === "return")![1]).toContain("--token-keyword");
  });

  it("lets the comment colour win over a grammar's tokens inside it", () => {
    const lines: DiffLine[] = [{ line_type: "add", content: "x = 1; // if return while", old_line_no: null, new_line_no: 1 }];
    const found = styles(lines, "a.c", 0).filter(([t]) => t!.includes("return"));
    expect(found.every(([, s]) => s.includes(comment))).toBe(true);
  });
});

describe("a hunk indexed as its lines arrive", () => {
  const crlf = (o: number): DiffLine => ({ line_type: "remove", content: `same${o}\r`, old_line_no: o, new_line_no: null });
  const lf = (n: number): DiffLine => ({ line_type: "add", content: `same${n}`, old_line_no: null, new_line_no: n });
  const wide: DiffLine = { line_type: "add", content: "\t界界 wide", old_line_no: null, new_line_no: 9 };
  const lines = [ctx(1, 1), del(2), del(3), add(2), ctx(4, 3), ...Array.from({ length: 12 }, (_, i) => ctx(5 + i, 4 + i)), add(16), wide, crlf(18), del(17), lf(18), lf(19), ctx(19, 20)];

  it("gives the rows, width and line-ending change of the hunk indexed whole, whatever the parts", () => {
    const whole = lineIndexOf([...lines]);
    const expectedRows = pairSplitRows({ lines: [...lines] });
    for (const partSize of [1, 2, 5, 7]) {
      const growing: DiffLine[] = [];
      for (let at = 0; at < lines.length; at += partSize) {
        growing.push(...lines.slice(at, at + partSize));
        lineIndexOf(growing);
      }
      const index = lineIndexOf(growing);
      expect({ runs: index.runs, longest: index.longest, lineEnding: index.lineEnding }).toEqual({ runs: whole.runs, longest: whole.longest, lineEnding: whole.lineEnding });
      expect(pairSplitRows({ lines: growing })).toEqual(expectedRows);
    }
    expect(whole.longest).toBe(lineColumns(wide.content));
    expect(whole.longest).toBeGreaterThan(wide.content.length);
    expect(whole.lineEnding).toEqual({ from: "CRLF", to: "LF" });
    expect(expectedRows.map((r) => [r.left.kind, r.right.kind]).slice(0, 4)).toEqual([["context", "context"], ["remove", "add"], ["remove", "empty"], ["context", "context"]]);
  });

  it("folds the long unchanged run alike inline and side by side", () => {
    const hunk = { old_start: 1, old_lines: 19, new_start: 1, new_lines: 20, lines };
    const file = { path: "f.txt", status: "modified", additions: 6, deletions: 4, old_path: null, is_binary: false, hunks: [hunk] };
    const none = { foldedHunks: new Set<number>(), expandedRuns: new Map() };
    for (const form of ["inline", "split"] as const) {
      const rows = buildDiffRows([file], form, 3, none, true);
      const kinds = Array.from({ length: rows.count }, (_, i) => rows.rowAt(i).kind);
      const fold = kinds.indexOf("fold");
      expect(rows.rowAt(fold)).toMatchObject({ count: 7 });
      expect(kinds.filter((k) => k === "fold")).toHaveLength(1);
      // The file's and the hunk's header, then every row but the seven folded into one bar.
      expect(kinds.length).toBe(2 + (form === "inline" ? lines.length : pairSplitRows(hunk).length) - 7 + 1);
    }
  });
});
