import { describe, expect, it } from "vitest";
import { xorshiftRandom as random } from "../../lib/testing/seededRandom";
import { HEAVY_TEST_TIMEOUT } from "../../lib/testing/limits";
import { GraphLayoutBuilder, computeGraphLayout, layoutRows, type GraphInputCommit } from "./graphLayout";
import { graphCellWidth } from "./graphConstants";
import type { BranchHeads } from "../types";

const c = (hash: string, ...parents: string[]): GraphInputCommit => ({ hash, parents });

/**
 * A history grown from the oldest commit: commits on branch tips, forks from
 * any earlier commit, merges of two and more tips, branches that end, new
 * roots; listed newest first, with a few neighbours swapped out of order.
 */
function randomHistory(seed: number, size: number): { commits: GraphInputCommit[]; labels: BranchHeads } {
  const rnd = random(seed);
  const pick = <T,>(list: T[]) => list[Math.floor(rnd() * list.length)];
  const made: GraphInputCommit[] = [];
  let tips: string[] = [];
  for (let n = 0; n < size; n++) {
    const hash = `c${seed}_${n}`;
    const roll = rnd();
    let parents: string[];
    if (made.length === 0 || roll < 0.03) parents = [];
    else if (roll < 0.15 || tips.length === 0) parents = [pick(made).hash];
    else if (roll < 0.3 && tips.length >= 2) {
      const count = rnd() < 0.2 ? Math.min(tips.length, 3 + Math.floor(rnd() * 2)) : 2;
      parents = [...tips].sort(() => rnd() - 0.5).slice(0, count);
      tips = tips.filter((t) => !parents.includes(t));
    } else {
      const tip = pick(tips);
      parents = [tip];
      tips = tips.filter((t) => t !== tip);
    }
    if (rnd() < 0.05 && tips.length > 1) tips.splice(Math.floor(rnd() * tips.length), 1);
    tips.push(hash);
    made.push({ hash, parents });
  }
  const commits = made.reverse();
  for (let i = 0; i + 1 < commits.length; i++) {
    if (rnd() < 0.02) [commits[i], commits[i + 1]] = [commits[i + 1], commits[i]];
  }
  const labels: BranchHeads = {};
  const names = ["main", "develop", "remote:origin/main", "tag:v1.0", "stash@{0}", "HEAD", "feature/x"];
  for (const tip of tips.slice(0, 6)) labels[tip] = [pick(names), pick(names)];
  return { commits, labels };
}

describe("computeGraphLayout", { timeout: HEAVY_TEST_TIMEOUT }, () => {
  it("lays out a merge of two lines", () => {
    const labels = { M: ["HEAD", "main", "remote:origin/main"], B: ["feature"] };
    const { rowData, maxColumns } = computeGraphLayout([c("M", "A", "B"), c("A", "C"), c("B", "C"), c("C")], labels);
    expect(maxColumns).toBe(2);
    expect(graphCellWidth(maxColumns)).toBe(48);
    expect(rowData[0]).toEqual({
      nodeColumn: 0,
      nodeColor: "#3fb950",
      activeColumns: [],
      mergesFromAbove: [],
      mergesGoingDown: [{ from: 0, to: 1, color: "#d29922" }],
      hasLineAboveNode: false,
      hasLineBelowNode: true,
    });
    expect(rowData[1]).toMatchObject({ nodeColumn: 0, activeColumns: [{ lane: 1, color: "#d29922" }], hasLineAboveNode: true, hasLineBelowNode: true });
    expect(rowData[2]).toMatchObject({ nodeColumn: 1, nodeColor: "#d29922", activeColumns: [{ lane: 0, color: "#3fb950" }] });
    expect(rowData[3]).toMatchObject({
      nodeColumn: 0,
      mergesFromAbove: [{ from: 1, to: 0, color: "#d29922" }],
      hasLineAboveNode: true,
      hasLineBelowNode: false,
    });
  });

  it("has no rows and no lanes without commits", () => {
    expect(computeGraphLayout([])).toEqual({ rowData: [], maxColumns: 0 });
    expect(graphCellWidth(0)).toBe(16);
  });

  it("opens a lane per further parent of an octopus merge and stops lines at unloaded parents", () => {
    const { rowData } = computeGraphLayout([c("O", "A", "B", "C"), c("A", "Z"), c("B", "Z"), c("C", "gone")]);
    expect(rowData[0].mergesGoingDown.map((m) => m.to)).toEqual([1, 2]);
    expect(rowData[3]).toMatchObject({ nodeColumn: 2, hasLineBelowNode: false });
    expect(rowData[1].hasLineBelowNode).toBe(false);
  });

  it("does not draw a lane freed and reused in the same row as passing through", () => {
    // T1 and T2 both lead into M; M ends T2's lane and reopens that lane for its second parent B.
    const { rowData } = computeGraphLayout([c("T1", "M"), c("T2", "M"), c("M", "A", "B"), c("A", "C"), c("B", "C"), c("C")]);
    const merge = rowData[2];
    expect(merge.mergesFromAbove).toEqual([expect.objectContaining({ from: 1, to: 0 })]);
    expect(merge.mergesGoingDown).toEqual([expect.objectContaining({ from: 0, to: 1 })]);
    expect(merge.activeColumns).toEqual([]);
    // A lane that keeps its expectation across a row still passes through it.
    expect(rowData[3].activeColumns.map((a) => a.lane)).toEqual([1]);
  });

  it("draws the line below a page's last commit once the next page brings its parent", () => {
    const builder = new GraphLayoutBuilder();
    expect(builder.extend([c("A", "B")]).rowAt(0)!.hasLineBelowNode).toBe(false);
    expect(builder.extend([c("B")]).rowAt(0)!.hasLineBelowNode).toBe(true);
  });

  it("extends page by page to exactly the layout of all commits at once", () => {
    for (let seed = 1; seed <= 60; seed++) {
      const { commits, labels } = randomHistory(seed, 40 + (seed % 7) * 30);
      const rnd = random(seed * 7919);
      const builder = new GraphLayoutBuilder(labels);
      let loaded = 0;
      while (loaded < commits.length) {
        const size = 1 + Math.floor(rnd() * 25);
        const page = commits.slice(loaded, loaded + size);
        loaded += page.length;
        const incremental = builder.extend(page);
        const whole = computeGraphLayout(commits.slice(0, loaded), labels);
        expect({ seed, loaded, rowData: layoutRows(incremental), maxColumns: incremental.maxColumns }).toEqual({ seed, loaded, ...whole });
      }
    }
  });

  it("lays out only the rows asked for, each exactly as in the layout of all commits, however pages and asks interleave", () => {
    for (let seed = 1; seed <= 60; seed++) {
      const { commits, labels } = randomHistory(seed, 40 + (seed % 7) * 30);
      const rnd = random(seed * 104729);
      const builder = new GraphLayoutBuilder(labels);
      let loaded = 0;
      let asked = 0;
      while (loaded < commits.length) {
        const page = commits.slice(loaded, loaded + 1 + Math.floor(rnd() * 25));
        loaded += page.length;
        asked = rnd() < 0.3 ? Math.floor(rnd() * loaded) : asked + Math.floor(rnd() * 10);
        const lazy = layoutRows(builder.extend(page, asked));
        const whole = computeGraphLayout(commits.slice(0, loaded), labels).rowData;
        const rows = Math.min(Math.max(asked, lazy.length), loaded);
        expect(lazy.length, `seed ${seed}`).toBeGreaterThanOrEqual(Math.min(asked, loaded));
        expect({ seed, loaded, rows: lazy.slice(0, rows) }).toEqual({ seed, loaded, rows: whole.slice(0, rows) });
      }
      expect(layoutRows(builder.layOutTo(Infinity))).toEqual(computeGraphLayout(commits, labels).rowData);
    }
  });
});
