// An asset diff's change list stays quick however many rows the package's diff holds:
// drawing a 5,000-row change list over a 50-row one.
import { cleanup, render } from "@testing-library/react";
import { expect, it, vi } from "vitest";

vi.mock("../../ui/lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../../ui/i18n";
import type { AssetChange, AssetDiff } from "../../ui/uasset/assetApi";
import { diffCacheKey, diffCachePut } from "../../ui/uasset/diffCache";
import { UassetDiffView } from "../../ui/uasset/UassetDiffView";
import { compare } from "./rounds";

function changes(count: number): AssetChange[] {
  const kinds = ["changed", "added", "removed", "payloadChanged"] as const;
  return Array.from({ length: count }, (_, i) => ({
    path: `K2Node_CallFunction_${Math.floor(i / 25)}(K2Node_CallFunction)/Pins/Pin_${i % 25}/DefaultValue`,
    kind: kinds[i % 4]!,
    old: `${i}.0`,
    new: `${i}.5`,
  }));
}

function reply(count: number): AssetDiff {
  return {
    assetClass: "Blueprint",
    exportsSummary: { oldPresent: true, newPresent: true, oldExportCount: 300, newExportCount: 300, oldParsedClean: 300, newParsedClean: 300, oldPropertyCount: count, newPropertyCount: count },
    changes: changes(count),
    stats: { added: count / 4, removed: count / 4, changed: count / 4, payloadChanged: count / 4, unchanged: 0, ignored: 0 },
    graphs: [],
    graphsOld: [],
    graphsNew: [],
    unparsedNotes: [],
  } as unknown as AssetDiff;
}

it("draws a 5,000-row asset change list within three times a 50-row one", () => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 800 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1200 });
  let drawn = 0;
  const show = (count: number) => {
    const file = `Content/BP_${count}.uasset`;
    diffCachePut(diffCacheKey("/repo", file, "HEAD~1", "HEAD", false), reply(count));
    return () => {
      const { container } = render(<UassetDiffView repoPath="/repo" filePath={file} oldRev="HEAD~1" newRev="HEAD" />);
      drawn = container.querySelectorAll("[data-change-row], [data-change-group]").length;
      cleanup();
    };
  };
  const ratio = compare("asset change list, 5,000 rows vs 50 rows", 9, show(5000), show(50), 3);
  console.log(`  lines drawn for 5,000 rows: ${drawn}`);
  expect(drawn).toBeLessThan(120);
  expect(ratio).toBeLessThan(3);
});
