// The review panel's asset section: an asset read in part says what was not
// read instead of a count of zero, an asset whose companion file alone changed
// has its section, and an asset that could not be read says why.
import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { buildAssetContext } from "./assetContext";
import { ReviewedAssets } from "./ReviewedAssets";

afterEach(cleanup);

async function panelFor(filePaths: string[], records: Record<string, unknown>) {
  invokeMock.mockImplementation(async (_cmd: string, args: { filePath: string }) => {
    const record = records[args.filePath];
    if (record === undefined || typeof record === "string") throw record ?? "no such asset";
    return record;
  });
  const context = await buildAssetContext("repo", filePaths, "HEAD", null);
  render(<ReviewedAssets assets={context.assets} />);
}

describe("the review panel's assets", () => {
  it("names what could not be read, and reads a companion's change as its asset's", async () => {
    await panelFor(["Content/BP_Door.uexp", "Content/BP_New.uasset", "Content/Broken.uasset", "Maps/L.umap"], {
      "Content/BP_Door.uasset": { assetClass: "Blueprint", exportsSummary: { oldPresent: true, newPresent: true, newNewerVersion: 1018, newDataMissing: 33, oldPinsUnread: 2 }, stats: {} },
      "Content/BP_New.uasset": { assetClass: "Blueprint", exportsSummary: { oldPresent: false, newPresent: true }, stats: { added: 4 } },
      "Content/Broken.uasset": "Not an Unreal package",
      "Maps/L.umap": { assetClass: "World", exportsSummary: { oldPresent: true, newPresent: true }, stats: { changed: 2, removed: 1 } },
    });
    const section = screen.getByTestId("reviewed-assets");
    expect(section.textContent).toContain("Unreal assets in this review");
    const assets = screen.getAllByTestId("reviewed-asset");
    expect(assets.map((a) => a.querySelector(".font-mono")?.textContent)).toEqual(["Content/BP_Door.uasset", "Content/BP_New.uasset", "Content/Broken.uasset", "Maps/L.umap"]);

    const door = assets[0].textContent ?? "";
    expect(door).not.toContain("+0 added");
    expect(door).toContain("No property changes in what could be read");
    expect(within(assets[0]).getAllByTestId("asset-not-read").map((n) => n.textContent)).toEqual([
      "Newer engine: saved with file version 1018, newer than this reader knows, so values may be misread and changes may be missing",
      "Not fully read: 33 exports could not be read (their data is missing or outside the file), so their changes are not shown",
      "Pins not read: 2 nodes keep their pins in a layout that could not be read, so their pins and wires are not compared",
    ]);
    expect(assets[1].textContent).toContain("new asset");
    expect(assets[1].textContent).toContain("+4 added, ~0 changed, −0 removed properties");
    expect(assets[2].textContent).toContain("Could not be read: Not an Unreal package");
    expect(assets[3].textContent).toContain("+0 added, ~2 changed, −1 removed properties");
    expect(within(assets[3]).queryByTestId("asset-not-read")).toBeNull();
  });
});
