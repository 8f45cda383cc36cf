// A commit's views stay quick however large the commit: showing a diff whose
// one file is a 630 KB single line over the same diff with a 630-byte line,
// and drawing a 3,000-file commit's file tree over a 30-file commit's.
import { cleanup, render } from "@testing-library/react";
import { expect, it, vi } from "vitest";

vi.mock("../../ui/lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../../ui/i18n";
import { CommitFileTree } from "../../ui/git/diff/CommitFileTree";
import { InlineDiffView } from "../../ui/git/diff/InlineDiffView";
import { SplitDiffView } from "../../ui/git/diff/SplitDiffView";
import type { CommitFile, FileDiff } from "../../ui/git/types";
import { compare } from "./rounds";

function oneLineJson(bytes: number): FileDiff[] {
  const body = Array.from({ length: Math.ceil(bytes / 30) }, (_, i) => `"key${i}":{"v":${i},"on":true}`).join(",");
  const line = `{${body}}`.slice(0, bytes - 1) + "}";
  return [{
    path: "project.json",
    status: "modified",
    additions: 1,
    deletions: 1,
    hunks: [{ old_start: 1, old_lines: 1, new_start: 1, new_lines: 1, lines: [
      { line_type: "remove", content: line.replace(/true/g, "false"), old_line_no: 1, new_line_no: null },
      { line_type: "add", content: line, old_line_no: null, new_line_no: 1 },
    ] }],
    old_path: null,
    is_binary: false,
  }];
}

function commitFiles(count: number): CommitFile[] {
  return Array.from({ length: count }, (_, i) => ({
    path: `Content/Maps/Region${i % 12}/Sub${i % 7}/Level_${i}_with_a_rather_long_name.umap`,
    status: i % 5 === 0 ? "A" : "M",
    additions: i % 40,
    deletions: i % 9,
    is_binary: false,
  }));
}

function viewport() {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 800 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1200 });
}

it.each([
  ["inline", InlineDiffView],
  ["side by side", SplitDiffView],
])("shows a 630 KB one-line diff within three times a 630-byte one (%s)", (name, View) => {
  viewport();
  let nodes = 0;
  const show = (files: FileDiff[]) => () => {
    const { container } = render(<View files={structuredClone(files)} expandContextLines={3} />);
    nodes = container.querySelectorAll("*").length;
    cleanup();
  };
  const ratio = compare(`diff of one line (${name}), 630 KB vs 630 bytes`, 9, show(oneLineJson(630_000)), show(oneLineJson(630)), 3);
  console.log(`  elements drawn for the 630 KB line: ${nodes}`);
  expect(nodes).toBeLessThan(200);
  expect(ratio).toBeLessThan(3);
});

it("draws a 3,000-file commit's tree within three times a 30-file one's", () => {
  viewport();
  let rows = 0;
  const show = (files: CommitFile[]) => () => {
    const { container } = render(
      <CommitFileTree files={structuredClone(files)} selectedFile={null} collapsedFolders={new Set()} onSelectFile={() => {}} onToggleFolder={() => {}} isLoading={false} />,
    );
    rows = container.querySelectorAll("[data-file-path], [data-folder-path]").length;
    cleanup();
  };
  const ratio = compare("commit file tree, 3,000 files vs 30 files", 9, show(commitFiles(3000)), show(commitFiles(30)), 3);
  console.log(`  rows drawn for 3,000 files: ${rows}`);
  expect(rows).toBeLessThan(120);
  expect(ratio).toBeLessThan(3);
});
