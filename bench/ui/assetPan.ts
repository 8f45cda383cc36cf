// What the pan benchmarks of the asset views share: a reply of a 5,000-row change list beside
// one graph, and the time of one pointer move of a steady drag over a canvas.
import { act, fireEvent, waitFor } from "@testing-library/react";
import type { AssetChange, AssetDiff, AssetGraph } from "../../ui/uasset/assetApi";
import { graphOf } from "./benchGraph";
import { median, spread } from "./rounds";

export const PAN_FRAMES = 60;

/** The viewport the canvases and the virtual change rows are measured against. */
export function setViewport(width: number, height: number): void {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => height });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => width });
}

/** The panned graph: 300 function calls, one in 11 modified. */
export const panGraph = (): AssetGraph => graphOf(300, (i) => `K2Node_CallFunction_${i}`);

export function replyWith(graph: AssetGraph): AssetDiff {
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
export async function panFrameMs(testId: string): Promise<number> {
  const canvas = await waitFor(() => {
    const el = document.querySelector(`[data-testid=${testId}]`);
    if (!el?.querySelector("[data-camera-group]")) throw new Error("canvas not drawn");
    return el;
  }, { timeout: 20000 });
  act(() => {
    fireEvent.pointerDown(canvas, { button: 0, clientX: 500, clientY: 300 });
  });
  const times: number[] = [];
  for (let f = 1; f <= PAN_FRAMES; f++) {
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


/**
 * Pans in the view and alone `rounds` times each, interleaved after one round of warming, and
 * prints both medians with their spread; returns the ratio of the medians.
 */
export async function comparePans(names: { view: string; alone: string }, rounds: number, goal: number,
  inView: () => Promise<number>, alone: () => Promise<number>): Promise<number> {
  await inView();
  await alone();
  const viewTimes: number[] = [];
  const plainTimes: number[] = [];
  for (let round = 0; round < rounds; round++) {
    plainTimes.push(await alone());
    viewTimes.push(await inView());
  }
  const ratio = median(viewTimes) / median(plainTimes);
  console.log(
    `graph pan frame in ${names.view}: median ${median(viewTimes).toFixed(3)} ms (${spread(viewTimes)}), ` +
      `${names.alone} median ${median(plainTimes).toFixed(3)} ms (${spread(plainTimes)}), ratio ${ratio.toFixed(2)} (goal ≤ ${goal}), ` +
      `${rounds} rounds of ${PAN_FRAMES} frames`,
  );
  return ratio;
}
