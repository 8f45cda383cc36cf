import { describe, expect, it } from "vitest";
import { runAtOnce } from "../lib/stepsInSlices";
import { statusFromReply } from "./fileStatusEntries";
import { ENTRIES_PER_PIECE, statusSteps } from "./statusInSlices";
import type { FileStatus, WorkingDirStatus } from "./types";

// Names that hold what the cuts look for: quotes, braces, brackets, the breaks between entries and lists.
const hostile = ['},{"path":', '","', '],"unstaged":[', '],"untracked_raw_paths":{', "]}", "\\", '"', "\u00e9", "😀", "\n", "{}", "[]", ",", "{", "]"];
const random = (seed: number) => () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);

describe("the status read from its text in steps", () => {
  it("equals the status read whole, for random lists of hostile names at every size around a piece", () => {
    const next = random(17);
    const name = () => Array.from({ length: 1 + Math.floor(next() * 4) }, () => (next() < 0.5 ? hostile[Math.floor(next() * hostile.length)] : "f")).join("");
    const sizes = [0, 1, 2, ENTRIES_PER_PIECE - 1, ENTRIES_PER_PIECE, ENTRIES_PER_PIECE + 1, 2 * ENTRIES_PER_PIECE + 3];
    for (let round = 0; round < 40; round++) {
      const size = () => sizes[Math.floor(next() * sizes.length)] >> (round % 3 === 0 ? 0 : 6);
      const record = (staged: boolean): FileStatus => {
        const entry: FileStatus = { path: name(), status: next() < 0.5 ? "modified" : "added", staged, conflicted: false };
        if (next() < 0.1) entry.raw_path = name();
        return entry;
      };
      const status: WorkingDirStatus = {
        staged: Array.from({ length: size() }, () => record(true)),
        unstaged: Array.from({ length: size() }, () => record(false)),
        untracked: Array.from({ length: size() }, name),
        conflicted: Array.from({ length: size() >> 4 }, () => ({ ...record(false), conflicted: true, conflict: "UU", ...(next() < 0.5 ? { conflict_content: "binary" } : {}) })),
      };
      if (next() < 0.4 && status.untracked.length > 0) status.untracked_raw_paths = { "0": name() };
      const text = JSON.stringify(status);
      expect(runAtOnce(statusSteps(text)), `round ${round}`).toEqual(statusFromReply(JSON.parse(text)));
    }
  });

  it("reads a piece of entries per step, and text of another shape whole", () => {
    const count = 3 * ENTRIES_PER_PIECE + 1;
    const text = JSON.stringify({ staged: [], unstaged: Array.from({ length: count }, (_, i) => ({ path: `f${i}`, status: "modified", staged: false, conflicted: false })), untracked: [], conflicted: [] });
    const steps = statusSteps(text);
    let pauses = 0;
    for (let step = steps.next(); !step.done; step = steps.next()) pauses++;
    expect(pauses).toBe(Math.ceil(count / ENTRIES_PER_PIECE));
    const reordered = JSON.stringify({ unstaged: [], staged: [{ path: "a", status: "modified", staged: true, conflicted: false }], untracked: ["n"] });
    expect(runAtOnce(statusSteps(reordered))).toEqual(statusFromReply(JSON.parse(reordered)));
  });
});
