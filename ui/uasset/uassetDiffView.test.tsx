import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { HEAVY_TEST_TIMEOUT } from "../lib/testing/limits";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import type { AssetDiff } from "./assetApi";
import { changeCountsByNode, groupChangesByExport, nodeChanges, nodeKey, splitExportKey } from "./changeGroups";
import { DIFF_CACHE, diffCacheGet, diffCacheKey, diffCachePut } from "./diffCache";
import blueprintDiff from "./testdata/blueprint-diff.json";
import materialNew from "./testdata/material-new.json";
import { UassetDiffView } from "./UassetDiffView";

// Replies recorded from the real back-end by testdata/record-replies.sh.
const recordedBlueprint = blueprintDiff as unknown as AssetDiff;
const recordedMaterial = materialNew as unknown as AssetDiff;

beforeAll(() => {
  // The viewport the virtual change rows are measured against: 600 pixels high.
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1000 });
});
afterEach(cleanup);
beforeEach(() => {
  invokeMock.mockReset();
  DIFF_CACHE.clear();
});

const diffCalls = () => invokeMock.mock.calls.filter((c) => c[0] === "uasset_diff");
function answer(reply: AssetDiff | ((args: Record<string, unknown>) => AssetDiff)) {
  invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown>) => {
    if (cmd !== "uasset_diff") return null;
    return typeof reply === "function" ? reply(args) : reply;
  });
}

function noGraphs(overrides: Partial<AssetDiff> = {}): AssetDiff {
  return { ...recordedMaterial, graphs: [], graphsOld: [], graphsNew: [], ...overrides };
}

describe("change groups", () => {
  it("counts and lists a node's changes under its own graph's path, not under a same-named node elsewhere", () => {
    const groups = groupChangesByExport([
      { path: "Aim.K2Node_FunctionEntry_0(K2Node_FunctionEntry)/ExtraFlags", kind: "changed", old: "1", new: "2" },
    ]);
    const aim = { name: "K2Node_FunctionEntry_0", path: "Aim.K2Node_FunctionEntry_0" };
    const move = { name: "K2Node_FunctionEntry_0", path: "Move.K2Node_FunctionEntry_0" };
    const badges = changeCountsByNode(groups);
    expect([badges.get(nodeKey(aim)), badges.get(nodeKey(move))]).toEqual([1, undefined]);
    expect(nodeChanges(groups, nodeKey(move))).toEqual([]);
    expect(nodeKey({ name: "Plain" })).toBe("Plain");
  });


  it("groups rows by export key in order of first row and splits the key", () => {
    const groups = groupChangesByExport([
      { path: "B(Cls)/x", kind: "added" }, { path: "A", kind: "payloadChanged" }, { path: "B(Cls)/y/z", kind: "removed" },
    ]);
    expect(groups.map((g) => [g.name, g.rows.length])).toEqual([["B(Cls)", 2], ["A", 1]]);
    expect(splitExportKey("Node_1(K2Node_CallFunction)")).toEqual({ base: "Node_1", cls: "K2Node_CallFunction" });
    expect(splitExportKey("Plain")).toEqual({ base: "Plain" });
  });

  it("keeps the 20 most recently shown replies", () => {
    for (let i = 0; i < 20; i++) diffCachePut(`k${i}`, recordedMaterial);
    expect(diffCacheGet("k0")).toBe(recordedMaterial);
    diffCachePut("k20", recordedMaterial);
    expect(DIFF_CACHE.has("k0")).toBe(true);
    expect(DIFF_CACHE.has("k1")).toBe(false);
    expect(DIFF_CACHE.size).toBe(20);
    expect(diffCacheKey("r", "f", undefined, "n", true)).toBe("r\0f\0\0n\x001");
  });
});

describe("UassetDiffView over a recorded Blueprint diff", { timeout: HEAVY_TEST_TIMEOUT }, () => {
  it("shows the counts, opens the most changed graph and lists the changes grouped by export", async () => {
    answer(recordedBlueprint);
    render(<UassetDiffView repoPath="/repo" filePath="Content/BP_Hero.uasset" oldRev="HEAD~1" newRev="HEAD" />);
    const header = await screen.findByTestId("uasset-header");
    const { stats } = recordedBlueprint;
    expect(within(header).getByText(`+${stats.added}`)).toBeTruthy();
    expect(within(header).getByText(`~${stats.changed}`)).toBeTruthy();
    expect(within(header).getByText(`−${stats.removed}`)).toBeTruthy();
    expect(header.textContent).toContain(`${stats.unchanged} unchanged · ${stats.ignored} ignored`);
    expect(within(header).queryByText("new asset")).toBeNull();
    expect(diffCalls()[0]![1]).toEqual({ repoPath: "/repo", filePath: "Content/BP_Hero.uasset", oldRev: "HEAD~1", newRev: "HEAD", includeEditorInternal: false });
    // The change list is drawn first; the graph tab then opens on the graph with the most changes: EventGraph here.
    expect(screen.getByTestId("uasset-changes").querySelector("[data-change-row]")).not.toBeNull();
    expect(await screen.findByRole("button", { name: /^EventGraph/, pressed: true })).toBeTruthy();
    const canvas = screen.getByTestId("uasset-graph");
    await waitFor(() => expect(canvas.querySelectorAll("[data-node]").length).toBeGreaterThan(0));
    expect(canvas.querySelector("[data-status=added]")).not.toBeNull();
    const list = screen.getByTestId("uasset-changes");
    const groups = groupChangesByExport(recordedBlueprint.changes);
    const headers = () => [...list.querySelectorAll("[data-change-group]")].map((e) => e.getAttribute("data-change-group"));
    // Only the rows near the viewport are drawn, in group order; scrolling to the end draws the last group.
    expect(headers()).toEqual(groups.slice(0, headers().length).map((g) => g.name));
    const drawn = list.querySelectorAll("[data-change-row], [data-change-group]").length;
    expect(drawn).toBeGreaterThan(20);
    expect(drawn).toBeLessThan(100);
    expect(list.querySelector("[data-change-lines]")!.getAttribute("style")).toContain(`height: ${(groups.length + recordedBlueprint.changes.length) * 22}px`);
    act(() => {
      list.scrollTop = (groups.length + recordedBlueprint.changes.length) * 22;
      list.dispatchEvent(new Event("scroll"));
    });
    await waitFor(() => expect(headers()).toContain(groups.at(-1)!.name));
  });

  it("filters the list to a selected node with its floating panel, and clears both on a second click", async () => {
    answer(recordedBlueprint);
    render(<UassetDiffView repoPath="/repo" filePath="Content/BP_Hero.uasset" oldRev="HEAD~1" newRev="HEAD" />);
    const canvas = await screen.findByTestId("uasset-graph");
    const groups = groupChangesByExport(recordedBlueprint.changes);
    const eventGraph = recordedBlueprint.graphs.find((g) => g.name === "EventGraph")!;
    const target = eventGraph.nodes.find((n) => groups.some((g) => splitExportKey(g.name).base === n.name))!;
    await waitFor(() => expect(canvas.querySelector(`[data-node="${target.name}"]`)).not.toBeNull());
    const nodeElement = canvas.querySelector(`[data-node="${target.name}"]`)!;
    fireEvent.click(nodeElement);
    const shown = [...screen.getByTestId("uasset-changes").querySelectorAll("[data-change-group]")].map((e) => e.getAttribute("data-change-group"));
    expect(shown.length).toBeGreaterThan(0);
    expect(shown.every((name) => splitExportKey(name!).base === target.name || name === target.name)).toBe(true);
    expect(screen.getByTestId("node-change-panel")).toBeTruthy();
    expect(screen.getByText(`Filtered: ${target.name} ×`)).toBeTruthy();
    fireEvent.click(canvas.querySelector(`[data-node="${target.name}"]`)!);
    expect(screen.queryByTestId("node-change-panel")).toBeNull();
    const lines = screen.getByTestId("uasset-changes").querySelector("[data-change-lines]")!.getAttribute("data-change-lines");
    expect(Number(lines)).toBe(groups.length + recordedBlueprint.changes.length);
  });

  it("asks once for the same comparison, and again with its own entry for editor-internal changes", async () => {
    answer((args) => (args.includeEditorInternal ? { ...recordedMaterial, stats: { ...recordedMaterial.stats, ignored: 0 } } : recordedMaterial));
    const view = <UassetDiffView repoPath="/repo" filePath="Content/M_Base.uasset" oldRev="HEAD~2" newRev="HEAD~1" />;
    const { unmount } = render(view);
    await screen.findByTestId("uasset-header");
    expect(screen.getByText("new asset")).toBeTruthy();
    unmount();
    render(view);
    expect(screen.getByTestId("uasset-header")).toBeTruthy();
    expect(diffCalls()).toHaveLength(1);
    await act(async () => fireEvent.click(screen.getByLabelText("Show editor-internal changes")));
    await waitFor(() => expect(diffCalls()).toHaveLength(2));
    expect(diffCalls()[1]![1].includeEditorInternal).toBe(true);
    await act(async () => fireEvent.click(screen.getByLabelText("Show editor-internal changes")));
    expect(diffCalls()).toHaveLength(2);
  });
});

describe("UassetDiffView without graphs", () => {
  it("opens the change list without the tab switch or window button, and counts hidden editor-internal changes", async () => {
    answer(noGraphs({ changes: [], stats: { ...recordedMaterial.stats, added: 0, ignored: 2 }, exportsSummary: { ...recordedMaterial.exportsSummary, newPresent: false, oldPresent: true }, unparsedNotes: ["export 3: serial range out of file"] }));
    render(<UassetDiffView repoPath="/repo" filePath="Content/Old.uasset" />);
    expect(await screen.findByText("No property changes")).toBeTruthy();
    expect(screen.getByText("2 editor-internal changes are hidden")).toBeTruthy();
    expect(screen.getByText("deleted")).toBeTruthy();
    expect(screen.queryByText("Open graph diff")).toBeNull();
    expect(screen.queryByText("Graph")).toBeNull();
    expect(screen.getByText("Parser notes")).toBeTruthy();
    expect(screen.getByText("export 3: serial range out of file")).toBeTruthy();
  });

  it("says a side is not fully read when exports' data is missing, new asset included", async () => {
    answer(noGraphs({ changes: [], exportsSummary: { ...recordedMaterial.exportsSummary, oldPresent: false, newDataMissing: 3 },
      unparsedNotes: ["new: Mesh (StaticMesh): export data missing or outside the file"] }));
    render(<UassetDiffView repoPath="/repo" filePath="Content/Mesh.uasset" />);
    expect((await screen.findByTestId("uasset-not-fully-read")).textContent).toContain("Not fully read: 3 exports could not be read");
    expect(screen.getByText("new: Mesh (StaticMesh): export data missing or outside the file")).toBeTruthy();
  });

  it("says on both tabs that a side was saved by a newer engine, and shows no bare \"No property changes\" while it does", async () => {
    for (const side of ["oldNewerVersion", "newNewerVersion"] as const) {
      DIFF_CACHE.clear();
      answer({ ...recordedBlueprint, changes: [], notRead: [], exportsSummary: { ...recordedBlueprint.exportsSummary, [side]: 1100 },
        unparsedNotes: ["new: saved with file version 1100, newer than the newest this reader knows (1018): values may be misread"] });
      const view = render(<UassetDiffView repoPath="/repo" filePath={`Content/BP_${side}.uasset`} />);
      await screen.findByTestId("uasset-graph");
      expect(screen.getByTestId("uasset-newer-engine").textContent).toContain("Newer engine: saved with file version 1100");
      fireEvent.click(screen.getByRole("button", { name: "Changes" }));
      expect(screen.getByTestId("uasset-newer-engine")).toBeTruthy();
      expect(screen.getByTestId("uasset-no-changes").textContent).toBe("No property changes in what could be read");
      view.unmount();
    }
    // Without a banner the list says it plainly.
    DIFF_CACHE.clear();
    answer(noGraphs({ changes: [], unparsedNotes: [] }));
    render(<UassetDiffView repoPath="/repo" filePath="Content/Plain.uasset" />);
    expect((await screen.findByTestId("uasset-no-changes")).textContent).toBe("No property changes");
    expect(screen.queryByTestId("uasset-newer-engine")).toBeNull();
  });

  it("marks exports a side did not read in the list, among the others, and says when pins are not compared", async () => {
    answer(noGraphs({
      changes: [{ path: "B(Blueprint)/Health", kind: "changed", old: "1", new: "2" }],
      notRead: [{ path: "A.K2Node_Event_0(K2Node_Event)", side: "new" }, { path: "B(Blueprint)", side: "old" }, { path: "C(SCS_Node)", side: "both" }],
      exportsSummary: { ...recordedMaterial.exportsSummary, newDataMissing: 2, oldPinsUnread: 0, newPinsUnread: 4 },
    }));
    render(<UassetDiffView repoPath="/repo" filePath="Content/BP_Cut.uasset" />);
    const list = await screen.findByTestId("uasset-changes");
    const headers = [...list.querySelectorAll("[data-change-group]")].map((e) => [e.getAttribute("data-change-group"), e.querySelector("[data-not-read]")?.textContent ?? ""]);
    expect(headers).toEqual([
      ["A.K2Node_Event_0(K2Node_Event)", "not read on the new side"],
      ["B(Blueprint)", "not read on the old side"],
      ["C(SCS_Node)", "not read on either side"],
    ]);
    expect(list.querySelectorAll("[data-change-row]")).toHaveLength(1);
    expect(screen.getByTestId("uasset-pins-not-read").textContent).toContain("Pins not read: 4 nodes keep their pins in a layout that could not be read");
  });

  it("shows values with their white space as written and marks where two long values differ", async () => {
    const long = "Transform(Rotation: Quat(0, 0, 0, 1), Translation: Vector(10, 20, 30), Scale3D: Vector(1, 1, ";
    answer(noGraphs({
      changes: [
        { path: "BP(Blueprint)/Label", kind: "changed", old: '"Mouse Input"', new: '"Mouse  Input"' },
        { path: "BP(Blueprint)/Offset", kind: "changed", old: `${long}1))`, new: `${long}2))` },
        { path: "BP(Blueprint)/Tip", kind: "added", new: '"two\nlines  here"' },
      ],
    }));
    render(<UassetDiffView repoPath="/repo" filePath="Content/BP.uasset" />);
    const list = await screen.findByTestId("uasset-changes");
    const row = (path: string) => list.querySelector(`[data-change-row="${path}"]`)!;
    const label = row("BP(Blueprint)/Label");
    const marks = [...label.querySelectorAll("[data-value-difference]")].map((m) => m.textContent);
    expect(marks).toEqual([" ", "  "]);
    const values = [...label.querySelectorAll("span[style]")].map((e) => [e.textContent, (e as HTMLElement).style.whiteSpace]);
    expect(values).toEqual([['"Mouse Input"', "pre"], ['"Mouse  Input"', "pre"]]);
    const offset = [...row("BP(Blueprint)/Offset").querySelectorAll("span[style]")].map((e) => e.textContent);
    expect(offset).toEqual(["…ector(1, 1, 1))", "…ector(1, 1, 2))"]);
    expect([...row("BP(Blueprint)/Offset").querySelectorAll("[data-value-difference]")].map((m) => m.textContent)).toEqual(["1", "2"]);
    expect(row("BP(Blueprint)/Tip").textContent).toContain('"two↵lines  here"');
  });

  it("shows a payload row on the export key itself as payload changed", async () => {
    answer(noGraphs({ changes: [{ path: "Mesh(StaticMesh)", kind: "payloadChanged" }], stats: { ...recordedMaterial.stats, payloadChanged: 1 } }));
    render(<UassetDiffView repoPath="/repo" filePath="Content/Mesh.uasset" />);
    const row = await screen.findByTestId("uasset-changes");
    expect(within(row).getAllByText("payload changed")).toHaveLength(2);
    expect(screen.getByText("1 payload")).toBeTruthy();
  });

  it("shows both sides of a changed payload of equal size whole, with the digests that tell them apart", async () => {
    const old = "payload 152 bytes, digest 9049aad9b13fef8c";
    const now = "payload 152 bytes, digest 22a977a4e352e867";
    answer(noGraphs({ changes: [{ path: "VarHard(ClassProperty)/<native data>", kind: "payloadChanged", old, new: now }] }));
    render(<UassetDiffView repoPath="/repo" filePath="Content/BP.uasset" />);
    const list = await screen.findByTestId("uasset-changes");
    const cell = list.querySelector("[data-change-row] [data-payload-values]")!;
    expect(cell.textContent).toBe("payload 152 bytes, digest 9049aad9b13fef8c→22a977a4e352e867");
    expect([...cell.querySelectorAll("[data-value-difference]")].map((m) => m.textContent)).toEqual(["9049aad9b13fef8c", "22a977a4e352e867"]);
    expect(cell.textContent).not.toContain("…");
  });

  it("shows the back-end's message when the diff fails", async () => {
    invokeMock.mockImplementation(async () => {
      throw "Asset diff supports .uasset and .umap files only";
    });
    render(<UassetDiffView repoPath="/repo" filePath="Content/readme.txt" />);
    expect(await screen.findByText("Could not diff this asset")).toBeTruthy();
    expect(screen.getByTestId("uasset-error").textContent).toBe("Asset diff supports .uasset and .umap files only");
  });
});
