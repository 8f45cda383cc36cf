// The changed Unreal assets as prompt text: at most eight assets and forty
// property lines each, with what was left out said in a closing line.
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import { buildAssetContext, changedAssets, formatAssetSection, MAX_AI_ASSETS, MAX_ASSET_CHANGE_LINES } from "./assetContext";

const changed = (n: number) => Array.from({ length: n }, (_, i) => ({ path: `Prop${i}`, kind: "changed", old: "1", new: "2" }));

describe("asset context", () => {
  beforeEach(() => invokeMock.mockReset());

  it.each([
    [MAX_ASSET_CHANGE_LINES, MAX_ASSET_CHANGE_LINES, null],
    [MAX_ASSET_CHANGE_LINES + 5, MAX_ASSET_CHANGE_LINES, "…5 more change(s) omitted"],
  ])("a record of %i property changes shows %i lines", (count, lines, closing) => {
    const text = formatAssetSection("Content/A.uasset", {
      assetClass: "Blueprint",
      exportsSummary: { oldPresent: true, newPresent: true },
      changes: changed(count),
      stats: { changed: count },
    }).split("\n");
    expect(text.filter((line) => line.startsWith("~ "))).toHaveLength(lines);
    expect(text.at(-1) === closing).toBe(closing !== null);
  });

  it("says what the reader could not read, so that no count of zero reads as no change", () => {
    const text = formatAssetSection("Content/BP_Door.uasset", {
      assetClass: "Blueprint",
      exportsSummary: { oldPresent: true, newPresent: true, newNewerVersion: 1018, newDataMissing: 33, oldPinsUnread: 2 },
      notRead: [{ path: "EventGraph", side: "new" }],
      changes: [],
      stats: {},
    }).split("\n");
    expect(text.slice(1)).toEqual([
      "Not fully read: the package comes from a newer engine (file version 1018); only what this reader knows was compared.",
      "Not fully read: 33 export(s) could not be read, so their changes are not listed: EventGraph.",
      "Not fully read: the pins of 2 node(s) were not compared.",
    ]);
    expect(formatAssetSection("Content/A.uasset", { exportsSummary: { oldPresent: true, newPresent: true } }).split("\n")).toHaveLength(1);
  });

  it("a companion file that changed alone is a change to its asset", () => {
    expect(changedAssets(["Content/A.uexp", "Maps/L.umap", "Maps/L.ubulk", "Content/B.uasset", "Content/B.uexp", "src/x.cpp"])).toEqual([
      "Content/A.uasset",
      "Maps/L.umap",
      "Content/B.uasset",
    ]);
  });

  it("reads at most eight assets and names how many were left out", async () => {
    invokeMock.mockImplementation(async () => ({ assetClass: "Blueprint", exportsSummary: { oldPresent: true, newPresent: true }, changes: [] }));
    const paths = ["src/a.ts", ...Array.from({ length: MAX_AI_ASSETS + 3 }, (_, i) => `Content/A${i}.uasset`)];
    const context = await buildAssetContext("/repo", paths, "HEAD", null);
    expect(invokeMock).toHaveBeenCalledTimes(MAX_AI_ASSETS);
    expect(context.omitted).toBe(3);
    expect(context.sections).toHaveLength(MAX_AI_ASSETS + 1);
    expect(context.sections.at(-1)).toBe("…3 more changed Unreal asset(s) omitted from this review.");
  });

  it("says which asset could not be read and goes on", async () => {
    invokeMock.mockRejectedValueOnce("Not an Unreal package").mockResolvedValueOnce({ changes: [] });
    const context = await buildAssetContext("/repo", ["Content/Bad.uasset", "Content/Good.umap"], "HEAD", null);
    expect(context.sections[0]).toBe("### Content/Bad.uasset — could not parse asset diff (Not an Unreal package)");
    expect(context.sections[1].startsWith("### Content/Good.umap (Unknown)")).toBe(true);
  });
});
