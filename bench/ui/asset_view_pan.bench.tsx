// Panning the graph inside the asset diff view, beside its 5,000-row change list, costs a frame
// about what panning the same drawing on its own does: the camera lives in the canvas, so a pan
// draws the canvas alone. A frame is one pointer move of a steady drag, as the user drags.
import { act, cleanup, fireEvent, render, waitFor } from "@testing-library/react";
import { createElement } from "react";
import { expect, it, vi } from "vitest";

vi.mock("../../ui/lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../../ui/i18n";
import type { AssetChange, AssetDiff, AssetGraph } from "../../ui/uasset/assetApi";
import { diffCacheKey, diffCachePut } from "../../ui/uasset/diffCache";
import { OwnCameraCanvas } from "../../ui/uasset/OwnCameraCanvas";
import { UassetDiffView } from "../../ui/uasset/UassetDiffView";
import { graphOf } from "./benchGraph";
import { median, spread } from "./rounds";

const ROUNDS = 7;
const FRAMES = 60;
const GOAL = 1.5;

function replyWith(graph: AssetGraph): AssetDiff {
  const changes: AssetChange[] = Array.from({ length: 5000 }, (_, i) => ({
    path: `K2Node_CallFunction_${i % 300}(K2Node_CallFunction)/Pins/Pin_${i}/DefaultValue`, kind: "changed", old: `${i}.0`, new: `${i}.5`,
  }));
  return {
    assetClass: "Blueprint",
    exportsSummary: { oldPresent: true, newPresent: true, oldExportCount: 300, newExportCount: 300, oldParsedClean: 300, newParsedClean: 300, oldPropertyCount: 5000, newPropertyCount: 5000 },
    changes,
    stats: { added: 0, removed: 0, changed: 5000, payloadChanged: 0, unchanged: 0, ignored: 0 },
    graphs: [graph],
    graphsOld: [graph],
    graphsNew: [graph],
    unparsedNotes: [],
  } as unknown as AssetDiff;
}

/** Mean milliseconds of one pointer move of a drag over the canvas `testId`. */
async function panFrameMs(testId: string): Promise<number> {
  const canvas = await waitFor(() => {
    const el = document.querySelector(`[data-testid=${testId}]`);
    if (!el?.querySelector("[data-camera-group]")) throw new Error("canvas not drawn");
    return el;
  });
  act(() => {
    fireEvent.pointerDown(canvas, { button: 0, clientX: 500, clientY: 300 });
  });
  const times: number[] = [];
  for (let f = 1; f <= FRAMES; f++) {
    const start = performance.now();
    act(() => {
      fireEvent.pointerMove(canvas, { clientX: 500 + 6 * f, clientY: 300 + 3 * f });
    });
    times.push(performance.now() - start);
  }
  act(() => {
    fireEvent.pointerUp(canvas);
  });
  return times.reduce((a, b) => a + b, 0) / times.length;
}

it(`pans the graph in the asset view at most ${GOAL}× the cost of panning the same drawing alone`, async () => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 800 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1200 });
  const graph = graphOf(300, (i) => `K2Node_CallFunction_${i}`);
  const reply = replyWith(graph);
  const inView = async () => {
    diffCachePut(diffCacheKey("/repo", "Content/BP.uasset", undefined, undefined, false), reply);
    render(createElement(UassetDiffView, { repoPath: "/repo", filePath: "Content/BP.uasset" }));
    const ms = await panFrameMs("uasset-graph");
    cleanup();
    return ms;
  };
  const alone = async () => {
    render(createElement("div", { style: { width: 1200, height: 800 } }, createElement(OwnCameraCanvas, { graph, testId: "plain-graph" })));
    const ms = await panFrameMs("plain-graph");
    cleanup();
    return ms;
  };
  await inView();
  await alone();
  const viewTimes: number[] = [];
  const plainTimes: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    plainTimes.push(await alone());
    viewTimes.push(await inView());
  }
  const ratio = median(viewTimes) / median(plainTimes);
  console.log(
    `graph pan frame in the asset view: median ${median(viewTimes).toFixed(3)} ms (${spread(viewTimes)}), ` +
      `same drawing alone median ${median(plainTimes).toFixed(3)} ms (${spread(plainTimes)}), ratio ${ratio.toFixed(2)} (goal ≤ ${GOAL}), ` +
      `${ROUNDS} rounds of ${FRAMES} frames`,
  );
  expect(ratio).toBeLessThanOrEqual(GOAL);
});
