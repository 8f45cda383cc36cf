// Changes that must show however they are made: a very long line, a change of
// mode or of file type alone, line endings, a file replaced by a folder, a
// commit of thousands of files.
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../../lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../../i18n";
import type { CommitFile, DiffLine, FileDiff } from "../types";
import { CommitFileTree } from "./CommitFileTree";
import { lineColumns } from "./diffRows";
import { InlineDiffView } from "./InlineDiffView";
import { lineEndingChange } from "./lineEndings";
import { SHORTENED_LENGTH } from "./longLines";
import { SplitDiffView } from "./SplitDiffView";

beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1000 });
});
afterEach(cleanup);

function diff(path: string, lines: DiffLine[], extra: Partial<FileDiff> = {}): FileDiff {
  return {
    path,
    status: "modified",
    additions: lines.filter((l) => l.line_type === "add").length,
    deletions: lines.filter((l) => l.line_type === "remove").length,
    hunks: lines.length ? [{ old_start: 1, old_lines: lines.length, new_start: 1, new_lines: lines.length, lines }] : [],
    old_path: null,
    is_binary: false,
    ...extra,
  };
}
const removed = (content: string, n = 1): DiffLine => ({ line_type: "remove", content, old_line_no: n, new_line_no: null });
const added = (content: string, n = 1): DiffLine => ({ line_type: "add", content, old_line_no: null, new_line_no: n });

describe("a very long line", () => {
  const json = `{"data":"${"x".repeat(630_000)}"}`;

  it.each([
    ["inline", InlineDiffView],
    ["side by side", SplitDiffView],
  ])("is drawn plain and shortened, and the whole line opens on demand (%s)", (_name, View) => {
    const { container } = render(<View files={[diff("project.json", [removed("{}"), added(json)])]} />);
    const content = container.querySelector("[data-line-kind=add] [data-line-content]")!;
    expect(content.querySelector("[data-line-shortened]")!.textContent).toContain("line shortened");
    expect(content.querySelectorAll("span[style]")).toHaveLength(0);
    expect(content.textContent!.length).toBeLessThan(SHORTENED_LENGTH + 100);
    fireEvent.click(content.querySelector("[data-show-whole-line]")!);
    const panel = container.querySelector("[data-whole-line]")!;
    expect(panel.querySelector("pre")!.textContent).toBe(json);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(container.querySelector("[data-whole-line]")).toBeNull();
  });

  it("leaves the other lines of a normal hunk highlighted", () => {
    const { container } = render(<InlineDiffView files={[diff("a.ts", [removed("const a = 1;"), added("const a = 2;")])]} />);
    expect(container.querySelector("[data-line-kind=add] [data-line-content] span[style]")).not.toBeNull();
  });
});

describe("widths as drawn", () => {
  it.each([
    ["plain", "abc", 3],
    ["a tab to the next stop", "a\tb", 5],
    ["wide characters", "漢字", 4],
    ["mixed", "\t日本", 8],
  ])("counts %s", (_name, text, columns) => {
    expect(lineColumns(text)).toBe(columns);
  });
});

describe("changes without changed lines", () => {
  it("says a mode-only change instead of no changes", () => {
    const { container } = render(<InlineDiffView files={[diff("run.sh", [], { old_mode: "100644", new_mode: "100755" })]} />);
    expect(container.querySelector("[data-mode-change]")!.textContent).toBe("File mode changed 100644 -> 100755");
    expect(container.textContent).not.toContain("No changes to display");
  });

  it("says a link replaced by a file as one type change over its lines", () => {
    const file = diff("link", [removed("target.txt"), added("now a file")], { old_mode: "120000", new_mode: "100644" });
    const { container } = render(<SplitDiffView files={[file]} />);
    expect(container.querySelectorAll("[data-diff-row=file]")).toHaveLength(1);
    expect(container.querySelector("[data-mode-change]")!.textContent).toContain("File type changed: symbolic link -> file");
  });

  it.each([
    ["LF to CRLF", [removed("a"), removed("b", 2), added("a\r"), added("b\r", 2)], { from: "LF", to: "CRLF" }],
    ["CRLF to LF", [removed("a\r"), added("a")], { from: "CRLF", to: "LF" }],
    ["a real change", [removed("a"), added("b")], undefined],
  ])("marks line endings: %s", (_name, lines, expected) => {
    expect(lineEndingChange({ old_start: 1, old_lines: 1, new_start: 1, new_lines: 1, lines })).toEqual(expected);
  });

  it("shows the line-ending mark on the hunk, as the back-end marked it or as the lines show", () => {
    const { container } = render(<InlineDiffView files={[diff("a.txt", [removed("a"), added("a\r")])]} />);
    expect(container.querySelector("[data-line-endings]")!.textContent).toBe("line endings changed: LF -> CRLF");
    cleanup();
    const marked = diff("b.txt", [removed("b"), added("b")]);
    marked.hunks[0].line_endings = { from: "CRLF", to: "LF" };
    const again = render(<SplitDiffView files={[marked]} />);
    expect(again.container.querySelector("[data-line-endings]")!.textContent).toBe("line endings changed: CRLF -> LF");
  });
});

describe("the commit file tree", () => {
  const files = (paths: string[]): CommitFile[] => paths.map((path) => ({ path, status: "A", additions: 1, deletions: 0, is_binary: false }));
  const tree = (list: CommitFile[], collapsed = new Set<string>(), onSelectFile = vi.fn(), onToggleFolder = vi.fn()) =>
    render(<CommitFileTree files={list} selectedFile={null} collapsedFolders={collapsed} onSelectFile={onSelectFile} onToggleFolder={onToggleFolder} isLoading={false} />);

  it("reaches every file of a file replaced by a folder", () => {
    const list = [...files(["thing/a.txt", "thing/b.txt"]), { path: "thing", status: "D", additions: 0, deletions: 1, is_binary: false }];
    const onSelectFile = vi.fn();
    const { container } = tree(list, new Set(), onSelectFile);
    expect(container.querySelector("[data-folder-path=thing]")).not.toBeNull();
    for (const path of ["thing", "thing/a.txt", "thing/b.txt"]) {
      fireEvent.click(container.querySelector(`[data-file-path="${path}"]`)!);
      expect(onSelectFile).toHaveBeenLastCalledWith(path);
    }
  });

  it("draws only the rows in view of 3,000 files, and a collapsed folder hides its rows", () => {
    const list = files(Array.from({ length: 3000 }, (_, i) => `src/module${i % 30}/file${i}.ts`));
    const { container, rerender } = tree(list);
    const drawn = container.querySelectorAll("[data-file-path]").length;
    expect(drawn).toBeGreaterThan(10);
    expect(drawn).toBeLessThan(100);
    const onToggleFolder = vi.fn();
    rerender(<CommitFileTree files={list} selectedFile={null} collapsedFolders={new Set(["src"])} onSelectFile={vi.fn()} onToggleFolder={onToggleFolder} isLoading={false} />);
    expect(container.querySelectorAll("[data-file-path]")).toHaveLength(0);
    act(() => fireEvent.click(container.querySelector("[data-folder-path=src]")!));
    expect(onToggleFolder).toHaveBeenCalledWith("src");
  });

  it("keeps a long name whole where its text cannot be measured (its row cuts it), with the whole path in the tooltip", () => {
    const path = "very/deep/folder/a-file-name-far-too-long-for-its-row-2024-final.test.ts";
    const { container } = tree(files([path]));
    const row = container.querySelector(`[data-file-path="${path}"]`)!;
    const name = row.querySelector("bdi")!;
    expect(name.getAttribute("title")).toBe(path);
    expect(name.textContent).toBe("a-file-name-far-too-long-for-its-row-2024-final.test.ts");
  });
});
