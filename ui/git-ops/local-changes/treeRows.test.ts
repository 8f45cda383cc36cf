import { describe, expect, it } from "vitest";
import { xorshiftRandom as random } from "../../lib/testing/seededRandom";
import { runAtOnce } from "../../lib/stepsInSlices";
import { buildFileTree, type FileTreeNode } from "./fileTree";
import { ROWS_PER_STEP, treeRowOrderSteps, VisibleTreeRows, type TreeRowOrder } from "./treeRows";

/** The rows as a walk of the whole tree gives them: what the list must show. */
function walked(tree: FileTreeNode[], collapsed: Set<string>): string[] {
  const rows: string[] = [];
  const walk = (nodes: FileTreeNode[], depth: number) => {
    for (const node of nodes) {
      rows.push(`${depth}:${node.path}`);
      if (node.type === "folder" && !collapsed.has(node.path)) walk(node.children, depth + 1);
    }
  };
  walk(tree, 0);
  return rows;
}

const shown = (rows: VisibleTreeRows) => Array.from({ length: rows.length }, (_, i) => rows.at(i)).map((r) => `${r.depth}:${r.node.path}`);

function randomTree(seed: number) {
  const rnd = random(seed);
  const count = Math.floor(rnd() * rnd() * 3000);
  const deep = rnd() < 0.3;
  const paths = Array.from({ length: count }, (_, i) =>
    Array.from({ length: Math.floor(rnd() * (deep ? 9 : 4)) }, () => `d${Math.floor(rnd() * 4)}`).concat(`f${i}.txt`).join("/"),
  );
  return { rnd, tree: buildFileTree(paths.map((path) => ({ path, status: "modified" }))) };
}

describe("the rows a folder tree shows", () => {
  it("are folders before their contents, without what collapsed folders hold", () => {
    const tree = buildFileTree([{ path: "a/x.txt", status: "added" }, { path: "a/y.txt", status: "added" }, { path: "b.txt", status: "added" }]);
    const order = runAtOnce(treeRowOrderSteps(tree));
    const names = (collapsed: string[]) => shown(new VisibleTreeRows(order, new Set(collapsed))).map((r) => r.replace(/:.*\//, ":"));
    expect(names([])).toEqual(["0:a", "1:x.txt", "1:y.txt", "0:b.txt"]);
    expect(names(["a"])).toEqual(["0:a", "0:b.txt"]);
    expect(names(["a", "no/such/folder"])).toEqual(["0:a", "0:b.txt"]);
  });

  it.each(Array.from({ length: 40 }, (_, i) => i + 1))("are the rows a walk of the tree gives, whichever folders are collapsed (seed %i)", (seed) => {
    const { rnd, tree } = randomTree(seed);
    const order = runAtOnce(treeRowOrderSteps(tree));
    const folders = [...order.folders.keys()];
    for (let round = 0; round < 6; round++) {
      // Nested collapsed folders, a folder and its parent, and names of no folder among them.
      const collapsed = new Set(folders.filter(() => rnd() < [0, 0.05, 0.3, 0.9][round % 4]));
      if (rnd() < 0.5) collapsed.add("d9/none");
      expect(shown(new VisibleTreeRows(order, collapsed))).toEqual(walked(tree, collapsed));
    }
  });

  it("are found through the collapsed folders alone, without reading the rows out of view", () => {
    const paths = Array.from({ length: 60_000 }, (_, i) => ({ path: `src/m${i % 30}/f${i}.txt`, status: "untracked" }));
    const order = runAtOnce(treeRowOrderSteps(buildFileTree(paths)));
    let read = 0;
    const counted: TreeRowOrder = { ...order, nodes: new Proxy(order.nodes as FileTreeNode[], { get: (t, k, r) => (typeof k === "string" && /^\d+$/.test(k) && read++, Reflect.get(t, k, r)) }) };
    const rows = new VisibleTreeRows(counted, new Set(["src/m3", "src/m17", "src/m4"]));
    for (let i = 30_000; i < 30_040; i++) rows.at(i);
    expect(read).toBe(40);
  });

  it("are laid out a step of rows at a time", () => {
    const { tree } = randomTree(7);
    const big = buildFileTree(Array.from({ length: 3 * ROWS_PER_STEP + 11 }, (_, i) => ({ path: `a${i % 3}/b${i % 7}/f${i}`, status: "modified" })));
    for (const each of [tree, big]) {
      let read = 0;
      let most = 0;
      const watch = (nodes: FileTreeNode[]): FileTreeNode[] =>
        new Proxy(nodes.map((n) => (n.type === "folder" ? { ...n, children: watch(n.children) } : n)), {
          get(target, key, receiver) {
            if (typeof key === "string" && /^\d+$/.test(key)) most = Math.max(most, ++read);
            return Reflect.get(target, key, receiver);
          },
        });
      const steps = treeRowOrderSteps(watch(each));
      let step = steps.next();
      while (!step.done) {
        read = 0;
        step = steps.next();
      }
      expect(most).toBeLessThanOrEqual(ROWS_PER_STEP);
      expect(shown(new VisibleTreeRows(step.value, new Set()))).toEqual(walked(each, new Set()));
    }
  });
});
