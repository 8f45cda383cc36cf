// Panning a column's graph in the asset window, beside its 5,000-row change list, costs a frame
// about what panning the same two synchronised columns on their own does: the cameras live
// outside the window, so a pan draws the canvases alone. A frame is one pointer move of a steady
// drag, as the user drags.
import { cleanup, render } from "@testing-library/react";
import { createElement } from "react";
import { expect, it, vi } from "vitest";

const reply = vi.hoisted(() => ({ current: undefined as unknown }));
vi.mock("../../ui/lib/invoke", () => ({
  invoke: vi.fn(async (command: string) => (command === "uasset_diff" ? reply.current : command === "get_uasset_file_history" ? [] : null)),
}));

import "../../ui/i18n";
import { BlueprintDiffWindow } from "../../ui/uasset/BlueprintDiffWindow";
import { SlotCameraCanvas } from "../../ui/uasset/SlotCameraCanvas";
import { WindowCameras } from "../../ui/uasset/windowCameras";
import { comparePans, panFrameMs, panGraph, replyWith, setViewport } from "./assetPan";

const ROUNDS = 7;
const GOAL = 1.5;

it(`pans a column of the asset window at most ${GOAL}× the cost of panning the same columns alone`, async () => {
  setViewport(600, 800);
  const graph = panGraph();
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
  const ratio = await comparePans({ view: "the asset window (two synchronised columns)", alone: "the same columns alone" }, ROUNDS, GOAL, inWindow, alone);
  expect(ratio).toBeLessThanOrEqual(GOAL);
});
