import { describe, expect, it } from "vitest";
import { buildDiffFileTree, countFiles } from "./diffFileTree";
import { clampHunkIndex } from "./DiffPanel";

describe("buildDiffFileTree", () => {
  it("nests paths, folders before files, names in order", () => {
    const tree = buildDiffFileTree([{ path: "src/b.ts" }, { path: "README.md" }, { path: "src/a/x.ts" }, { path: "src/a.ts" }, { path: "docs/z.md" }]);
    const shape = (nodes: typeof tree): unknown => nodes.map((n) => (n.type === "folder" ? { [n.path]: shape(n.children) } : n.path));
    expect(shape(tree)).toEqual([{ docs: ["docs/z.md"] }, { src: [{ "src/a": ["src/a/x.ts"] }, "src/a.ts", "src/b.ts"] }, "README.md"]);
    expect(countFiles(tree[1])).toBe(3);
  });
});

describe("clampHunkIndex", () => {
  it("keeps the index inside the hunks left", () => {
    expect(clampHunkIndex(4, 3)).toBe(2);
    expect(clampHunkIndex(-1, 3)).toBe(0);
    expect(clampHunkIndex(2, 0)).toBe(0);
  });
});
