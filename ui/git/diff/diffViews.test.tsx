import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { HEAVY_TEST_TIMEOUT } from "../../lib/testing/limits";

const invokeMock = vi.hoisted(() => vi.fn(async () => null));
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import i18n from "../../i18n";
import type { DiffLine, FileDiff } from "../types";
import { DiffPanel } from "./DiffPanel";
import { InlineDiffView } from "./InlineDiffView";
import { SplitDiffView } from "./SplitDiffView";

beforeAll(() => {
  // The viewport the virtual rows are measured against: 600 pixels high.
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1000 });
});
afterEach(cleanup);

function file(path: string, lines: DiffLine[], hunks = 1): FileDiff {
  return {
    path,
    status: "modified",
    additions: lines.filter((l) => l.line_type === "add").length,
    deletions: lines.filter((l) => l.line_type === "remove").length,
    hunks: Array.from({ length: hunks }, (_, h) => ({ old_start: 1 + h * 100, old_lines: lines.length, new_start: 1 + h * 100, new_lines: lines.length, lines })),
    old_path: null,
    is_binary: false,
  };
}
const added = (n: number, content = "const x = 1;"): DiffLine[] =>
  Array.from({ length: n }, (_, i) => ({ line_type: "add", content, old_line_no: null, new_line_no: i + 1 }));

describe("diff views", { timeout: HEAVY_TEST_TIMEOUT }, () => {
  it.each([
    ["inline", InlineDiffView],
    ["side by side", SplitDiffView],
  ])("draws only the rows in view of a 50,000-line diff (%s)", (_name, View) => {
    const { container } = render(<View files={[file("package-lock.json", added(50_000, '"x": 1,'))]} />);
    const rows = container.querySelectorAll("[data-diff-row]").length;
    expect(rows).toBeGreaterThan(10);
    expect(rows).toBeLessThan(100);
  });

  it.each([
    ["inline", InlineDiffView],
    ["side by side", SplitDiffView],
  ])("does not highlight a hunk above the line limit (%s) but keeps its added colour", (_name, View) => {
    const { container } = render(<View files={[file("big.ts", added(5001))]} />);
    const content = container.querySelector("[data-line-kind=add] [data-line-content]")!;
    expect(content.querySelector("span[style]")).toBeNull();
    expect(content.className).toContain("text-line-added");
  });

  it("keeps the added colour of lines in languages without a grammar, as for plain text", () => {
    for (const path of ["Program.cs", "run.sh", "notes.txt", "app.ts"]) {
      const { container, unmount } = render(<InlineDiffView files={[file(path, added(2, "int x = 1;"))]} />);
      const content = container.querySelector("[data-line-kind=add] [data-line-content]")!;
      expect(content.className, path).toContain("text-line-added");
      unmount();
    }
    const { container } = render(<InlineDiffView files={[file("app.ts", added(2, "const x = 1;"))]} />);
    expect(container.querySelector("[data-line-content] span[style]")).not.toBeNull();
  });
});

describe("DiffPanel", () => {
  const hunks = (n: number) => [file("a.ts", added(3), n)];
  const position = (c: HTMLElement) => c.querySelector("[data-hunk-position]")?.textContent;

  it("moves between hunks with j/k only while focused, ignoring upper case", () => {
    const { container } = render(<DiffPanel files={hunks(3)} />);
    const panel = container.querySelector<HTMLElement>("[data-diff-panel]")!;
    fireEvent.keyDown(window, { key: "j" });
    expect(position(container)).toBe("1 / 3");
    act(() => panel.focus());
    fireEvent.keyDown(window, { key: "J" });
    expect(position(container)).toBe("1 / 3");
    fireEvent.keyDown(window, { key: "j" });
    fireEvent.keyDown(window, { key: "n" });
    fireEvent.keyDown(window, { key: "n" });
    expect(position(container)).toBe("3 / 3");
    fireEvent.keyDown(window, { key: "k" });
    expect(position(container)).toBe("2 / 3");
  });

  it.each([
    ["en", 1, "1 file"],
    ["en", 2, "2 files"],
    ["de", 1, "1 Datei"],
    ["de", 2, "2 Dateien"],
  ])("counts the files in the toolbar (%s, %d)", async (code, count, text) => {
    await i18n.changeLanguage(code);
    try {
      const { container } = render(<DiffPanel files={Array.from({ length: count }, (_, i) => file(`f${i}.ts`, added(1)))} />);
      expect(container.querySelector("[data-diff-panel] span")?.textContent).toBe(text);
    } finally {
      await i18n.changeLanguage("en");
    }
  });

  it("keeps the hunk index inside the hunks left after one is staged", () => {
    const { container, rerender } = render(<DiffPanel files={hunks(3)} />);
    act(() => container.querySelector<HTMLElement>("[data-diff-panel]")!.focus());
    fireEvent.keyDown(window, { key: "j" });
    fireEvent.keyDown(window, { key: "j" });
    expect(position(container)).toBe("3 / 3");
    rerender(<DiffPanel files={hunks(2)} />);
    expect(position(container)).toBe("2 / 2");
    expect(container.querySelector<HTMLButtonElement>("button[title='Next hunk (j/n)']")!.disabled).toBe(true);
  });

  it("sends git's form of the header to the hunk buttons", () => {
    const onStage = vi.fn();
    const one: FileDiff = { ...file("a.ts", []), hunks: [{ old_start: 12, old_lines: 1, new_start: 12, new_lines: 1, lines: [{ line_type: "remove", content: "a", old_line_no: 12, new_line_no: null }, { line_type: "add", content: "b", old_line_no: null, new_line_no: 12 }] }] };
    const { getByText } = render(<DiffPanel files={[one]} stagingActions={{ mode: "unstaged", onStage }} />);
    expect(getByText("@@ -12,1 +12,1 @@")).toBeTruthy();
    fireEvent.click(getByText("Stage hunk"));
    expect(onStage).toHaveBeenCalledWith(0, "@@ -12 +12 @@");
  });
});
