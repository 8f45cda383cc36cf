// A link and a submodule are marked as such in a diff's file header, not drawn as plain files.
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import "../../i18n";
import type { FileDiff } from "../types";
import { DiffFileHeader } from "./DiffFileHeader";
import { changedFileKind } from "./fileModes";

afterEach(cleanup);

const line = (line_type: "add" | "remove", content: string) => ({ line_type, content, old_line_no: null, new_line_no: null });
const file = (lines: ReturnType<typeof line>[], modes: Partial<FileDiff> = {}): FileDiff => ({
  path: "x",
  status: "modified",
  additions: 1,
  deletions: 1,
  old_path: null,
  is_binary: false,
  hunks: [{ old_start: 1, old_lines: 1, new_start: 1, new_lines: 1, lines }],
  ...modes,
});

describe("the kind of a changed entry", () => {
  it.each([
    ["a submodule's pointer", file([line("remove", `Subproject commit ${"a".repeat(40)}`), line("add", `Subproject commit ${"b".repeat(40)}-dirty`)]), "submodule"],
    ["a file that became a link", file([line("add", "target")], { old_mode: "100644", new_mode: "120000" }), "symlink"],
    ["a link whose target changed", file([line("remove", "old.txt"), line("add", "new.txt")], { mode: "120000" }), "symlink"],
    ["a submodule whose mode the diff gives", file([line("remove", "x"), line("add", "y")], { mode: "160000" }), "submodule"],
    ["a file whose mode did not change", file([line("add", `Subproject commit ${"a".repeat(40)}`)], { mode: "100644" }), "file"],
    ["three lines of pointers", file([line("remove", `Subproject commit ${"a".repeat(40)}`), line("add", `Subproject commit ${"b".repeat(40)}`), line("add", `Subproject commit ${"c".repeat(40)}`)]), "file"],
    ["a text that mentions a submodule", file([line("add", `Subproject commit ${"a".repeat(40)}`), line("add", "more")]), "file"],
    ["a plain text change", file([line("add", "hello")]), "file"],
  ])("%s", (_name, changed, kind) => {
    expect(changedFileKind(changed)).toBe(kind);
  });

  it("marks links and submodules in the header, and keeps the file icon for files", () => {
    for (const kind of ["symlink", "submodule"] as const) {
      const view = render(<DiffFileHeader path="lib/dep" status="modified" additions={1} deletions={1} kind={kind} />);
      expect(view.container.querySelector(`[data-file-kind="${kind}"]`)?.getAttribute("title")).toBe(kind === "symlink" ? "symbolic link" : "submodule");
      cleanup();
    }
    const plain = render(<DiffFileHeader path="a.txt" status="modified" additions={1} deletions={1} />);
    expect(plain.container.querySelector("[data-file-kind]")).toBeNull();
  });
});
