// One pan frame of the graph canvas at 10,000 nodes against one at 100 nodes, in the
// same run: a frame is the commit of one camera step of a steady drag, culling included.
import { act, cleanup, render } from "@testing-library/react";
import { createElement } from "react";
import { expect, it } from "vitest";
import "../../ui/i18n";
import type { AssetGraph } from "../../ui/uasset/assetApi";
import { graphOf } from "./benchGraph";
import { GraphCanvas } from "../../ui/uasset/GraphCanvas";
import type { Camera } from "../../ui/uasset/graphCamera";

const ROUNDS = 9;
const FRAMES = 120;
const GOAL = 5;

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

/** Median milliseconds of one pan frame over `FRAMES` steps of 6 screen pixels. */
function panFrameMs(graph: AssetGraph): number {
  let camera: Camera = { x: 0, y: 0, zoom: 1 };
  const element = (c: Camera) => createElement(GraphCanvas, { graph, camera: c, onCameraChange: () => {} });
  const view = render(element(camera));
  const times: number[] = [];
  for (let f = 0; f < FRAMES; f++) {
    camera = { ...camera, x: camera.x + 6, y: camera.y + 3 };
    const start = performance.now();
    act(() => view.rerender(element(camera)));
    times.push(performance.now() - start);
  }
  cleanup();
  return times.reduce((a, b) => a + b, 0) / times.length;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const spread = (values: number[]) => `${Math.min(...values).toFixed(3)}–${Math.max(...values).toFixed(3)}`;

it(`pans a 10,000-node graph at most ${GOAL}× slower per frame than a 100-node graph`, () => {
  const small = graphOf(100);
  const large = graphOf(10_000);
  panFrameMs(small);
  panFrameMs(large);
  const smallTimes: number[] = [];
  const largeTimes: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    smallTimes.push(panFrameMs(small));
    largeTimes.push(panFrameMs(large));
  }
  const ratio = median(largeTimes) / median(smallTimes);
  console.log(
    `graph pan frame: 100 nodes median ${median(smallTimes).toFixed(3)} ms (${spread(smallTimes)}), ` +
      `10,000 nodes median ${median(largeTimes).toFixed(3)} ms (${spread(largeTimes)}), ratio ${ratio.toFixed(2)} (goal ≤ ${GOAL}), ${ROUNDS} rounds of ${FRAMES} frames`,
  );
  expect(ratio).toBeLessThanOrEqual(GOAL);
});
