// The changed Unreal assets as prompt text: at most eight assets and forty
// property lines each, with what was left out said in a closing line.
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { buildAssetContext, formatAssetSection, MAX_AI_ASSETS, MAX_ASSET_CHANGE_LINES } from "./assetContext";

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
