// Showing a 50,000-line diff over showing a 500-line diff: the rows drawn stay
// bounded by the viewport, so the long diff costs little more.
import { cleanup, render } from "@testing-library/react";
import { expect, it, vi } from "vitest";

vi.mock("../../ui/lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import { InlineDiffView } from "../../ui/git/diff/InlineDiffView";
import { SplitDiffView } from "../../ui/git/diff/SplitDiffView";
import type { DiffLine, FileDiff } from "../../ui/git/types";
import { compare } from "./rounds";

function lockFileDiff(lines: number): FileDiff[] {
  const hunkLines: DiffLine[] = [];
  for (let i = 0; i < lines; i++) {
    const kind = i % 10 < 6 ? "context" : i % 10 < 8 ? "remove" : "add";
    hunkLines.push({
      line_type: kind,
      content: `    "node_modules/package-${i}": { "version": "1.${i % 97}.0", "resolved": "https://registry.example/p/-/p-${i}.tgz" },`,
      old_line_no: kind === "add" ? null : i + 1,
      new_line_no: kind === "remove" ? null : i + 1,
    });
  }
  return [{ path: "package-lock.json", status: "modified", additions: lines / 5, deletions: lines / 5, hunks: [{ old_start: 1, old_lines: lines, new_start: 1, new_lines: lines, lines: hunkLines }], old_path: null, is_binary: false }];
}

it.each([
  ["inline", InlineDiffView],
  ["side by side", SplitDiffView],
])("shows a 50,000-line diff within three times a 500-line one (%s)", (name, View) => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 800 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1200 });
  let rows = 0;
  const show = (files: FileDiff[]) => () => {
    // Fresh records each round, as a newly fetched diff would be.
    const { container } = render(<View files={structuredClone(files)} expandContextLines={3} />);
    rows = container.querySelectorAll("[data-diff-row]").length;
    cleanup();
  };
  const big = lockFileDiff(50_000);
  const small = lockFileDiff(500);
  const ratio = compare(`diff viewer (${name}), 50,000 lines vs 500 lines`, 9, show(big), show(small), 3);
  console.log(`  rows drawn for the 50,000-line diff: ${rows}`);
  expect(rows).toBeLessThan(120);
  expect(ratio).toBeLessThan(3);
});
