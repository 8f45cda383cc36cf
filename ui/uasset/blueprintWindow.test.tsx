import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { HEAVY_TEST_TIMEOUT } from "../lib/testing/limits";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import type { AssetDiff, GraphNode, UassetCommit } from "./assetApi";
import { BlueprintDiffWindow } from "./BlueprintDiffWindow";
import { blueprintWindowLabel, buildBlueprintWindowQuery, openBlueprintDiffWindow, parseBlueprintWindowParams } from "./blueprintWindow";
import { addRevision, columnLabel, findHistoryEntry, historyEntryLabel, removeRevision } from "./revisionColumns";

beforeAll(() => {
  // The viewport the virtual change rows are measured against: 600 pixels high.
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1000 });
});
afterEach(cleanup);
beforeEach(() => invokeMock.mockReset());

const history: UassetCommit[] = [
  { hash: "c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3", shortHash: "c3c3c3c", author: "A", date: "2026-03-04T10:00:00+00:00", subject: "Move the jump node and rewire the event graph of the hero" },
  { hash: "b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2", shortHash: "b2b2b2b", author: "A", date: "2026-03-03T10:00:00+00:00", subject: "Add jump" },
];

describe("window parameters and revisions", () => {
  it("round-trips the address and gives one label per comparison", () => {
    const params = { repoPath: "/r/a b", filePath: "Content/BP&1.uasset", oldRev: "abc^" };
    const query = buildBlueprintWindowQuery(params);
    expect(query).not.toContain("newRev");
    expect(parseBlueprintWindowParams(`?${query}`)).toEqual(params);
    expect(parseBlueprintWindowParams("window=blueprint-diff&repo=&file=x")).toBeUndefined();
    expect(parseBlueprintWindowParams("window=other&repo=r&file=x")).toBeUndefined();
    expect(blueprintWindowLabel(params)).toBe(blueprintWindowLabel({ ...params }));
    expect(blueprintWindowLabel(params)).not.toBe(blueprintWindowLabel({ ...params, newRev: "x" }));
    expect(blueprintWindowLabel(params)).toMatch(/^blueprint-diff-[0-9a-z]+$/);
  });

  it("adds the newest history commit before the working tree, at most three columns, and removes down to two", () => {
    expect(addRevision(["HEAD", undefined], history)).toEqual(["HEAD", history[0]!.hash, undefined]);
    expect(addRevision(["HEAD", "abc"], history)).toEqual(["HEAD", "abc", undefined]);
    expect(addRevision(["a", "b", "c"], history)).toEqual(["a", "b", "c"]);
    expect(addRevision(["HEAD", undefined], [])).toEqual(["HEAD", "HEAD", undefined]);
    expect(removeRevision(["a", "b", "c"], 1)).toEqual(["a", "c"]);
    expect(removeRevision(["a", "b"], 0)).toEqual(["a", "b"]);
  });

  it("finds abbreviated hashes in the history and labels columns", () => {
    expect(findHistoryEntry(history, "B2B2B2B")).toBe(history[1]);
    expect(findHistoryEntry(history, "HEAD")).toBeUndefined();
    expect(columnLabel(history, "c3c3c3c", "Working tree")).toBe("Move the jump node and rewire the… · c3c3c3c");
    expect(columnLabel(history, "main~2", "Working tree")).toBe("main~2");
    // A commit the history does not hold is labelled by its short hash, never the whole 40 digits.
    const absent = "0123456789ABCDEF0123456789abcdef01234567";
    for (const [revision, label] of [[absent, "0123456"], [`${absent}^`, "0123456^"], [`${absent}~3`, "0123456~3"], ["deadbeef^2", "deadbee^2"], ["HEAD", "HEAD"], ["feature/0123456789abcdef", "feature/0123456789abcdef"]])
      expect(columnLabel(history, revision, "Working tree")).toBe(label);
    expect(columnLabel(history, undefined, "Working tree")).toBe("Working tree");
    // The interface language may be a code that is no locale tag at all.
    expect(historyEntryLabel(history[1]!, "C")).toMatch(/^b2b2b2b · .*2026.* · Add jump$/);
    expect(historyEntryLabel({ ...history[1]!, date: "yesterday" }, "en")).toBe("b2b2b2b · yesterday · Add jump");
  });
});

describe("openBlueprintDiffWindow", () => {
  it("focuses an open window of the same comparison, else creates one and passes its failure on", async () => {
    const params = { repoPath: "/r", filePath: "Content/BP.uasset" };
    const label = blueprintWindowLabel(params);
    invokeMock.mockImplementation(async (cmd: string) => (cmd === "plugin:window|get_all_windows" ? ["main", label] : null));
    await openBlueprintDiffWindow(params, "Blueprint Diff: BP.uasset");
    expect(invokeMock.mock.calls.map((c) => c[0])).toEqual(["plugin:window|get_all_windows", "plugin:window|set_focus"]);
    invokeMock.mockReset();
    invokeMock.mockImplementation(async (cmd: string) => {
      if (cmd === "plugin:window|get_all_windows") return ["main"];
      if (cmd === "plugin:webview|create_webview_window") throw "windows may only show the program's own pages";
      return null;
    });
    await expect(openBlueprintDiffWindow(params, "t")).rejects.toThrow("windows may only show the program's own pages");
    const options = invokeMock.mock.calls[1]![1].options;
    expect(options).toMatchObject({ label, width: 1500, height: 950, minWidth: 900, minHeight: 600 });
    expect(options.url).toBe(`index.html?${buildBlueprintWindowQuery(params)}`);
  });
});

const n = (name: string, status: string, posX = 0): GraphNode => ({ name, class: "K2Node_CallFunction", posX, posY: 0, status, pins: [] });
function reply(nodes: GraphNode[], changes: AssetDiff["changes"] = []): AssetDiff {
  return {
    assetClass: "Blueprint",
    exportsSummary: { oldPresent: true, newPresent: true, oldExportCount: 1, newExportCount: 1, oldParsedClean: 1, newParsedClean: 1, oldPropertyCount: 1, newPropertyCount: 1 },
    changes,
    stats: { added: 0, removed: 0, changed: changes.length, payloadChanged: 0, unchanged: 0, ignored: 0 },
    graphs: [{ name: "EventGraph", nodes, edges: [] }],
    unparsedNotes: [],
  };
}

describe("BlueprintDiffWindow", { timeout: HEAVY_TEST_TIMEOUT }, () => {
  it("compares three revisions with cameras that move together until unlinked", async () => {
    const diffs: Array<[unknown, unknown]> = [];
    invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown>) => {
      if (cmd === "get_uasset_file_history") return history;
      if (cmd !== "uasset_diff") return null;
      diffs.push([args.oldRev, args.newRev]);
      return reply([n("Jump", "modified", 400), n("Walk", "unchanged")], [{ path: "Jump(K2Node_CallFunction)/NodeComment", kind: "changed", old: "a", new: "b" }]);
    });
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP_Hero.uasset" />);
    await screen.findByText("Add revision");
    expect(document.title).toBe("Blueprint Diff: BP_Hero.uasset");
    expect(diffs).toEqual([["HEAD", null]]);
    await act(async () => fireEvent.click(screen.getByText("Add revision")));
    await waitFor(() => expect(screen.getByTestId("bp-column-2")).toBeTruthy());
    expect(diffs.slice(1)).toEqual([["HEAD", history[0]!.hash], [history[0]!.hash, null]]);
    expect(screen.queryByText("Add revision")).toBeNull();
    expect(screen.queryByText("Unified")).toBeNull();
    expect((screen.getByLabelText("Revision for pane 2") as HTMLSelectElement).value).toBe(history[0]!.hash);
    // The active pair's accent is drawn over its two canvases, not under their background.
    const accented = () => [0, 1, 2].filter((i) => screen.getByTestId(`bp-column-${i}`).parentElement!.querySelector(":scope > [data-active-pair]"));
    expect(accented()).toEqual([1, 2]);
    fireEvent.pointerDown(screen.getByTestId("bp-column-0"), { button: 0, clientX: 0, clientY: 0 });
    fireEvent.pointerUp(screen.getByTestId("bp-column-0"));
    expect(accented()).toEqual([0, 1]);
    const zoomOf = (i: number) => screen.getByTestId(`bp-column-${i}`).querySelector("[data-zoom]")?.textContent;
    await waitFor(() => expect(zoomOf(0)).toBeTruthy());
    const column0 = screen.getByTestId("bp-column-0");
    fireEvent.pointerDown(column0, { button: 0, clientX: 0, clientY: 0 });
    fireEvent.pointerMove(column0, { clientX: 40, clientY: 0 });
    fireEvent.pointerUp(column0);
    const transformOf = (i: number) => screen.getByTestId(`bp-column-${i}`).querySelector("[data-camera-group]")!.getAttribute("transform");
    expect(transformOf(2)).toBe(transformOf(0));
    await act(async () => fireEvent.click(screen.getByLabelText("Sync views")));
    fireEvent.pointerDown(column0, { button: 0, clientX: 0, clientY: 0 });
    fireEvent.pointerMove(column0, { clientX: 40, clientY: 0 });
    fireEvent.pointerUp(column0);
    expect(transformOf(2)).not.toBe(transformOf(0));
    await act(async () => fireEvent.click(screen.getByLabelText("Sync views")));
    expect(transformOf(2)).toBe(transformOf(0));
    await act(async () => fireEvent.click(screen.getAllByLabelText("Remove this revision")[1]!));
    await waitFor(() => expect(screen.queryByTestId("bp-column-2")).toBeNull());
    expect(screen.getByText("Unified")).toBeTruthy();
  });

  it("opens the shared camera on the changes at a readable zoom, and fits every revision on one key", async () => {
    const near = [n("Tick", "modified", 0)];
    const far = [n("Tick", "modified", 6000), n("Aim", "added", 6400)];
    const side = (old: GraphNode[], next: GraphNode[]) => ({
      ...reply([]),
      graphsOld: [{ name: "EventGraph", nodes: [...old, n("Idle", "unchanged", 9000)], edges: [] }],
      graphsNew: [{ name: "EventGraph", nodes: [...next, n("Idle", "unchanged", 9000)], edges: [] }],
    });
    invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown>) => {
      if (cmd === "get_uasset_file_history") return history;
      if (cmd !== "uasset_diff") return null;
      return args.newRev === null ? side(far, near) : side(near, far);
    });
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP_Hero.uasset" oldRev="HEAD" newRev={history[0]!.hash} />);
    await screen.findByText("Add revision");
    await act(async () => fireEvent.click(screen.getByText("Add revision")));
    const drawn = (i: number) => [...screen.getByTestId(`bp-column-${i}`).querySelectorAll("[data-node]")].map((e) => e.getAttribute("data-node"));
    const zoom = () => parseInt(screen.getByTestId("zoom-readout").textContent!, 10);
    // The changes lie too far apart to be read together: the cameras open on the first one.
    await waitFor(() => expect(drawn(0)).toEqual(["Tick"]));
    expect(zoom()).toBeGreaterThanOrEqual(60);
    expect(drawn(2)).toEqual(["Tick"]);
    await act(async () => fireEvent.keyDown(screen.getByTestId("bp-column-1"), { key: "f" }));
    await waitFor(() => expect(drawn(1)).toEqual(["Tick", "Aim", "Idle"]));
    expect(drawn(0)).toEqual(["Tick", "Idle"]);
    expect(zoom()).toBeLessThan(60);
  });

  it("opens the shared camera framed on every revision's changes when they can be read together", async () => {
    const side = (old: GraphNode[], next: GraphNode[]) => ({
      ...reply([]),
      graphsOld: [{ name: "EventGraph", nodes: old, edges: [] }],
      graphsNew: [{ name: "EventGraph", nodes: next, edges: [] }],
    });
    const far = n("Idle", "unchanged", 8000);
    invokeMock.mockImplementation(async (cmd: string) => {
      if (cmd === "get_uasset_file_history") return history;
      if (cmd !== "uasset_diff") return null;
      return side([n("Tick", "modified", 0), far], [n("Tick", "modified", 0), n("Aim", "added", 300), far]);
    });
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP_Hero.uasset" oldRev="HEAD" newRev={history[0]!.hash} />);
    const drawn = (i: number) => [...screen.getByTestId(`bp-column-${i}`).querySelectorAll("[data-node]")].map((e) => e.getAttribute("data-node"));
    await waitFor(() => expect(drawn(1)).toEqual(["Tick", "Aim"]));
    expect(drawn(0)).toEqual(["Tick"]);
    expect(parseInt(screen.getByTestId("zoom-readout").textContent!, 10)).toBeGreaterThanOrEqual(60);
  });

  it("labels a commit's parent side with the parent's short hash and subject, found in the commit log", async () => {
    const commit = (hash: string, message: string, parents: string[]) =>
      ({ hash, short_hash: hash.slice(0, 7), message, author: "A", author_email: "a@x", date: "2026-03-01T10:00:00+00:00", parents });
    const child = "1114878aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    const parent = "d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4";
    // The child on the first page of the log, its parent on the second.
    const pages = [
      [commit(child, "Tune the jump", [parent, history[1]!.hash]), ...Array.from({ length: 499 }, (_, i) => commit(`e${String(i).padStart(39, "0")}`, "Other", []))],
      [commit(parent, "Rename the hero's camera boom", [])],
    ];
    invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown>) => {
      if (cmd === "get_uasset_file_history") return history;
      if (cmd === "get_commits") return pages[(args.skip as number) / 500] ?? [];
      if (cmd !== "uasset_diff") return null;
      return reply([n("Tick", "modified")]);
    });
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP_Hero.uasset" oldRev={`${child}^`} newRev={child} />);
    const label = async (text: string) => waitFor(() => expect(screen.getByTestId("bp-column-0").textContent).toContain(text));
    await label("Rename the hero's camera boom · d4d4d4d");
    expect(screen.getByLabelText("Revision for pane 1").textContent).toMatch(/^d4d4d4d · .* · Rename the hero's camera boom/);
    expect(invokeMock.mock.calls.filter((c) => c[0] === "get_commits").map((c) => c[1])).toEqual([
      { path: "/r", limit: 500, skip: 0 },
      { path: "/r", limit: 500, skip: 500 },
    ]);
    // A parent the log does not hold keeps a short form of the revision.
    cleanup();
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP_Hero.uasset" oldRev={`${"f".repeat(40)}^`} newRev={"f".repeat(40)} />);
    await label("fffffff^");
    expect(columnLabel([], "main~2", "Working tree")).toBe("main~2");
  });

  it("says what a side could not read as the main view does: the banner with its count, the groups marked and the notes", async () => {
    const cut: AssetDiff = {
      ...reply([n("K2Node_Event_0", "unchanged"), n("Jump", "unchanged")]),
      exportsSummary: { ...reply([]).exportsSummary, newDataMissing: 33 },
      notRead: [{ path: "EventGraph.K2Node_Event_0(K2Node_Event)", side: "new" }, { path: "Jump(K2Node_CallFunction)", side: "new" }],
      unparsedNotes: ["new: EventGraph.K2Node_Event_0 (K2Node_Event): export data missing or outside the file"],
    };
    invokeMock.mockImplementation(async (cmd: string) => (cmd === "get_uasset_file_history" ? history : cmd === "uasset_diff" ? cut : null));
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP_Cut.uasset" oldRev="a" newRev="b" />);
    expect((await screen.findByTestId("uasset-not-fully-read")).textContent).toContain("Not fully read: 33 exports could not be read");
    const list = screen.getByTestId("bp-change-list");
    const groups = [...list.querySelectorAll("[data-change-group]")].map((e) => [e.getAttribute("data-change-group"), e.querySelector("[data-not-read]")?.textContent]);
    expect(groups).toEqual([
      ["EventGraph.K2Node_Event_0(K2Node_Event)", "not read on the new side"],
      ["Jump(K2Node_CallFunction)", "not read on the new side"],
    ]);
    expect(list.textContent).not.toContain("No property changes");
    expect(within(list).getByTestId("uasset-notes").textContent).toContain("export data missing or outside the file");
  });

  it("says that a side was saved by a newer engine, and shows no bare \"No property changes\" while it does", async () => {
    const newer: AssetDiff = {
      ...reply([n("K2Node_Event_0", "unchanged")]),
      changes: [],
      exportsSummary: { ...reply([]).exportsSummary, newNewerVersion: 1100 },
      unparsedNotes: ["new: saved with file version 1100, newer than the newest this reader knows (1018): values may be misread"],
    };
    invokeMock.mockImplementation(async (cmd: string) => (cmd === "get_uasset_file_history" ? history : cmd === "uasset_diff" ? newer : null));
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP.uasset" oldRev="a" newRev="b" />);
    expect((await screen.findByTestId("uasset-newer-engine")).textContent).toContain("file version 1100");
    const list = screen.getByTestId("bp-change-list");
    expect(within(list).getByTestId("bp-no-changes").textContent).toBe("No property changes in what could be read");
  });

  it("jumps from a change row to its node, and shows the error page with the revision bar on failure", async () => {
    invokeMock.mockImplementation(async (cmd: string) => {
      if (cmd === "get_uasset_file_history") throw "no history";
      if (cmd !== "uasset_diff") return null;
      return reply([n("Jump", "modified", 4000), n("Walk", "unchanged")], [{ path: "Jump(K2Node_CallFunction)/NodeComment", kind: "changed", old: "a", new: "b" }]);
    });
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP.uasset" oldRev="abc^" newRev="abc" />);
    const row = await screen.findByText("NodeComment");
    await act(async () => fireEvent.click(row));
    expect(screen.getByTestId("bp-column-0").querySelector(".bp-flash")).not.toBeNull();
    cleanup();
    invokeMock.mockImplementation(async (cmd: string) => {
      if (cmd === "get_uasset_file_history") return [];
      if (cmd !== "uasset_diff") return null;
      throw "Could not parse the old version of this asset: bad magic.";
    });
    render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP.uasset" />);
    expect(await screen.findByText("Could not open the Blueprint diff")).toBeTruthy();
    expect(screen.getByText(/bad magic/)).toBeTruthy();
    expect(screen.getByTestId("revision-bar")).toBeTruthy();
  });
});
