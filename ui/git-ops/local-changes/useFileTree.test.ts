import { renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { buildFileTree } from "./fileTree";
import { SLICED_TREE_FROM, useFileTree } from "./useFileTree";

const list = (prefix: string, count: number) => Array.from({ length: count }, (_, i) => ({ path: `${prefix}/m${i % 8}/f${i}.txt`, status: "untracked" }));
const tops = (rows: { tree: ReturnType<typeof buildFileTree> }) => rows.tree.map((n) => n.name.split("/")[0]);

describe("a list's tree", () => {
  it("is built in this render for a short list", () => {
    const entries = list("short", SLICED_TREE_FROM - 1);
    const { result } = renderHook(() => useFileTree(entries));
    expect(result.current.tree).toEqual(buildFileTree(entries));
  });

  it("of a long list shows the list last given once built, and the tree shown before until then", async () => {
    const first = list("first", SLICED_TREE_FROM + 500);
    const { result, rerender } = renderHook(({ entries }) => useFileTree(entries), { initialProps: { entries: first } });
    await waitFor(() => expect(tops(result.current)).toEqual(["first"]));
    expect(result.current.tree).toEqual(buildFileTree(first));
    // Two newer lists at once: the first stays shown until the tree of the last one is whole.
    rerender({ entries: list("second", SLICED_TREE_FROM + 300) });
    expect(tops(result.current)).toEqual(["first"]);
    const third = list("third", SLICED_TREE_FROM);
    rerender({ entries: third });
    expect(tops(result.current)).toEqual(["first"]);
    await waitFor(() => expect(tops(result.current)).toEqual(["third"]));
    expect(result.current.tree).toEqual(buildFileTree(third));
    // A short list shows at once, and a long one after it never brings back an older tree.
    rerender({ entries: list("short", 3) });
    expect(tops(result.current)).toEqual(["short"]);
    rerender({ entries: list("fourth", SLICED_TREE_FROM) });
    expect(tops(result.current)).toEqual(["short"]);
    await waitFor(() => expect(tops(result.current)).toEqual(["fourth"]));
  });
});
