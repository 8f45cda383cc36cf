import { describe, expect, it } from "vitest";
import { buildFileTree, ENTRIES_PER_STEP, fileTreeSteps, type FileTreeNode } from "./fileTree";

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

  it("puts a folder of more files and folders than a step holds in the order of the language's collation", () => {
    const names = Array.from({ length: 2 * ENTRIES_PER_STEP + 333 }, (_, i) => `${["é", "e", "Z", "a", "10", "9"][i % 6]}${(i * 7919) % 1000}`);
    const tree = buildFileTree([...names.map((n) => `big/${n}.txt`), ...names.map((n) => `big/${n}/x.txt`)].map((path) => ({ path, status: "modified" })));
    const [big] = tree;
    const inOrder = (list: string[]) => [...list].sort(new Intl.Collator().compare);
    const children = big.type === "folder" ? big.children.map((n) => `${n.type}:${n.name}`) : [];
    expect(children).toEqual([...inOrder(names).map((n) => `folder:${n}`), ...inOrder(names.map((n) => `${n}.txt`)).map((n) => `file:${n}`)]);
  });
});

describe("the tree built in steps", () => {
  const random = (seed: number) => () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);

  it("places no more than a step's entries between two pauses, and builds the tree buildFileTree builds", () => {
    const next = random(3);
    for (const count of [0, 1, ENTRIES_PER_STEP - 1, ENTRIES_PER_STEP, 3 * ENTRIES_PER_STEP + 7]) {
      const list = Array.from({ length: count }, (_, i) => ({
        path: Array.from({ length: Math.floor(next() * 4) }, () => `d${Math.floor(next() * 5)}`).concat(`f${i}.txt`).join("/"),
        status: "modified",
      }));
      // Each entry read is counted; the count starts again at every pause.
      let read = 0;
      let most = 0;
      const watched = new Proxy(list, {
        get(target, key, receiver) {
          if (typeof key === "string" && /^\d+$/.test(key)) most = Math.max(most, ++read);
          return Reflect.get(target, key, receiver);
        },
      });
      const steps = fileTreeSteps(watched);
      let step = steps.next();
      while (!step.done) {
        read = 0;
        step = steps.next();
      }
      expect(most, `${count} entries`).toBeLessThanOrEqual(ENTRIES_PER_STEP);
      const files = (nodes: FileTreeNode[]): string[] => nodes.flatMap((n) => (n.type === "file" ? [n.path] : files(n.children)));
      expect(files(step.value).sort()).toEqual(list.map((e) => e.path).sort());
    }
  });
});
