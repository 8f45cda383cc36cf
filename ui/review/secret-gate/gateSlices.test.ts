import { describe, expect, it } from "vitest";
import { GATE_SLICE_LENGTH, isGateSlice, SliceJoiner, sliceLongTexts } from "./gateSlices";

const long = (length: number, seed: string) => seed.repeat(Math.ceil(length / seed.length)).slice(0, length);

describe("long texts sent to the gate's worker in slices", () => {
  it.each([
    ["a long text argument", [long(GATE_SLICE_LENGTH * 3 + 7, "+ line é😀\n"), ["kept"]]],
    ["a long field beside short ones", [{ diff: long(GATE_SLICE_LENGTH * 2, "diff --git a/x b/x\n"), notes: "short", filePaths: ["a"] }, []]],
    ["two long texts in one request", [{ diff: long(GATE_SLICE_LENGTH + 1, "a"), qaContext: long(GATE_SLICE_LENGTH * 2 + 1, "b") }, "x"]],
    ["nothing long", [{ diff: "short" }, "also short", 3, null]],
  ])("%s arrives as it was sent", (_case, args) => {
    let key = 1;
    const { args: sent, slices } = sliceLongTexts(args as unknown[], () => key++);
    expect(slices.every((s) => isGateSlice(s) && s.text.length <= GATE_SLICE_LENGTH)).toBe(true);
    const joiner = new SliceJoiner();
    // Through the structured clone the worker's messages go through.
    for (const slice of structuredClone(slices)) joiner.add(slice);
    expect(joiner.restore(structuredClone(sent))).toEqual(args);
  });

  it("no message carries more than a slice of a long text", () => {
    const { args, slices } = sliceLongTexts([{ diff: long(GATE_SLICE_LENGTH * 4, "x") }], () => 1);
    expect(slices).toHaveLength(4);
    expect(JSON.stringify(args).length).toBeLessThan(100);
  });
});
