// Panning a column's graph in the asset window, beside its 5,000-row change list, costs a frame
// about what panning the same two synchronised columns on their own does: the cameras live
// outside the window, so a pan draws the canvases alone. A frame is one pointer move of a steady
// drag, as the user drags.
import { act, cleanup, fireEvent, render, waitFor } from "@testing-library/react";
import { createElement } from "react";
import { expect, it, vi } from "vitest";

const reply = vi.hoisted(() => ({ current: undefined as unknown }));
vi.mock("../../ui/lib/invoke", () => ({
  invoke: vi.fn(async (command: string) => (command === "uasset_diff" ? reply.current : command === "get_uasset_file_history" ? [] : null)),
}));

import "../../ui/i18n";
import type { AssetChange, AssetDiff, AssetGraph } from "../../ui/uasset/assetApi";
import { BlueprintDiffWindow } from "../../ui/uasset/BlueprintDiffWindow";
import { SlotCameraCanvas } from "../../ui/uasset/SlotCameraCanvas";
import { WindowCameras } from "../../ui/uasset/windowCameras";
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
  }, { timeout: 20000 });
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

it(`pans a column of the asset window at most ${GOAL}× the cost of panning the same columns alone`, async () => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 800 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 600 });
  const graph = graphOf(300, (i) => `K2Node_CallFunction_${i}`);
  reply.current = replyWith(graph);
  const inWindow = async () => {
    render(createElement(BlueprintDiffWindow, { repoPath: "/repo", filePath: "Content/BP.uasset", oldRev: "HEAD~1", newRev: "HEAD" }));
    const ms = await panFrameMs("bp-column-0");
    cleanup();
    return ms;
  };
  const alone = async () => {
    const cameras = new WindowCameras();
    cameras.reset(2);
    const column = (slot: number) =>
      createElement("div", { key: slot, style: { width: 600, height: 800 } },
        createElement(SlotCameraCanvas, { graph, cameras, slot, testId: `plain-column-${slot}` }));
    render(createElement("div", { style: { display: "flex" } }, column(0), column(1)));
    const ms = await panFrameMs("plain-column-0");
    cleanup();
    return ms;
  };
  await inWindow();
  await alone();
  const windowTimes: number[] = [];
  const plainTimes: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    plainTimes.push(await alone());
    windowTimes.push(await inWindow());
  }
  const ratio = median(windowTimes) / median(plainTimes);
  console.log(
    `graph pan frame in the asset window (two synchronised columns): median ${median(windowTimes).toFixed(3)} ms (${spread(windowTimes)}), ` +
      `the same columns alone median ${median(plainTimes).toFixed(3)} ms (${spread(plainTimes)}), ratio ${ratio.toFixed(2)} (goal ≤ ${GOAL}), ` +
      `${ROUNDS} rounds of ${FRAMES} frames`,
  );
  expect(ratio).toBeLessThanOrEqual(GOAL);
});
