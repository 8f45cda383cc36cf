// Panning the graph inside the asset diff view, beside its 5,000-row change list, costs a frame
// about what panning the same drawing on its own does: the camera lives in the canvas, so a pan
// draws the canvas alone. A frame is one pointer move of a steady drag, as the user drags.
import { cleanup, render } from "@testing-library/react";
import { createElement } from "react";
import { expect, it, vi } from "vitest";

vi.mock("../../ui/lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../../ui/i18n";
import { diffCacheKey, diffCachePut } from "../../ui/uasset/diffCache";
import { OwnCameraCanvas } from "../../ui/uasset/OwnCameraCanvas";
import { UassetDiffView } from "../../ui/uasset/UassetDiffView";
import { comparePans, panFrameMs, panGraph, replyWith, setViewport } from "./assetPan";

const ROUNDS = 7;
const GOAL = 1.5;

it(`pans the graph in the asset view at most ${GOAL}× the cost of panning the same drawing alone`, async () => {
  setViewport(1200, 800);
  const graph = panGraph();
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
  const ratio = await comparePans({ view: "the asset view", alone: "same drawing alone" }, ROUNDS, GOAL, inView, alone);
  expect(ratio).toBeLessThanOrEqual(GOAL);
});
