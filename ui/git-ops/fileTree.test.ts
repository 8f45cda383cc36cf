import { describe, expect, it } from "vitest";
import { buildFileTree, type FileTreeNode } from "./fileTree";

const entries = (...paths: string[]) => paths.map((path) => ({ path, status: "modified" }));
const shape = (nodes: FileTreeNode[]): unknown =>
  nodes.map((n) => (n.type === "file" ? n.name : { [`${n.name} (${n.fileCount}) @${n.path}`]: shape(n.children) }));

describe("buildFileTree", () => {
  it("merges single-child folder chains and keeps folders before files", () => {
    expect(shape(buildFileTree(entries("a/b/c/x.txt", "a/b/c/y.txt")))).toEqual([{ "a/b/c (2) @a/b/c": ["x.txt", "y.txt"] }]);
    expect(shape(buildFileTree(entries("a/b/c/y.txt", "a/z.txt", "a/b/c/x.txt", "README.md", "Makefile")))).toEqual([
      { "a (3) @a": [{ "b/c (2) @a/b/c": ["x.txt", "y.txt"] }, "z.txt"] },
      "Makefile",
      "README.md",
    ]);
  });

  it("drops empty segments and keeps the entry's own path and status", () => {
    const [folder] = buildFileTree([{ path: "dir//f.txt", status: "added" }]);
    expect(folder).toMatchObject({ type: "folder", name: "dir", fileCount: 1 });
    expect(folder.type === "folder" && folder.children[0]).toEqual({ type: "file", name: "f.txt", path: "dir//f.txt", status: "added" });
  });
});
