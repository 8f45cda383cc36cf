// Graph layout fed page by page over one layout of the whole history, and the
// number of history rows that exist while scrolling a long history.
import { act, render } from "@testing-library/react";
import { expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => []));
vi.mock("../../ui/lib/invoke", () => ({ invoke: invokeMock }));

import { GraphLayoutBuilder, type GraphInputCommit } from "../../ui/git/graph/graphLayout";
import { CommitsPanel } from "../../ui/git/history/CommitsPanel";
import { useRepoStore } from "../../ui/git/repoStore";
import { CommitHistory } from "../../ui/git/commitHistory";
import type { HistoryCommit } from "../../ui/git/repoTypes";
import { compare } from "./rounds";

/** A history like a busy repository's: a main line, feature branches forked and merged back, a few octopus merges. */
function history(size: number): HistoryCommit[] {
  let seed = 12345;
  const rnd = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const made: { hash: string; parents: string[] }[] = [];
  let tips: string[] = [];
  for (let n = 0; n < size; n++) {
    const hash = n.toString(16).padStart(40, "0");
    const roll = rnd();
    let parents: string[];
    if (made.length === 0) parents = [];
    else if (roll < 0.05 || tips.length === 0) parents = [made[Math.max(0, made.length - 1 - Math.floor(rnd() * 50))].hash];
    else if (roll < 0.15 && tips.length >= 2) {
      parents = tips.slice(-(rnd() < 0.05 ? 3 : 2));
      tips = tips.filter((t) => !parents.includes(t));
    } else {
      const tip = tips[Math.floor(rnd() * tips.length)];
      parents = [tip];
      tips = tips.filter((t) => t !== tip);
    }
    if (tips.length > 12) tips.shift();
    tips.push(hash);
    made.push({ hash, parents });
  }
  return made.reverse().map((c, i) => ({
    ...c,
    shortHash: c.hash.slice(0, 7),
    message: `Commit ${i}`,
    author: "Ann Lee",
    authorEmail: "",
    date: "2024-03-05T14:07:00",
  }));
}

it("lays out 100,000 commits page by page in about the time of one layout", () => {
  const commits: GraphInputCommit[] = history(100_000);
  let paged = 0;
  const ratio = compare(
    "graph layout, 100,000 commits in pages of 100 vs all at once",
    9,
    () => {
      const builder = new GraphLayoutBuilder({});
      for (let i = 0; i < commits.length; i += 100) paged = builder.extend(commits.slice(i, i + 100)).rowCount;
    },
    () => void new GraphLayoutBuilder({}).extend(commits),
    1.5,
  );
  expect(paged).toBe(100_000);
  expect(ratio).toBeLessThan(1.5);
});

it("keeps the rendered history rows bounded by the viewport while scrolling 100,000 rows", async () => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1200 });
  const commits = history(100_000);
  useRepoStore.setState({
    currentRepo: { id: "r", name: "r", path: "/r", currentBranch: "main", isDirty: false, lastOpened: new Date(), parentRepoId: null, submodulePath: null },
    commits: CommitHistory.of(commits),
    branchHeads: { [commits[0].hash]: ["HEAD", "main"] },
    hasMoreCommits: false,
  });
  const { container } = render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
  const list = container.querySelector<HTMLElement>("[data-commit-list]")!;
  let top = 0;
  Object.defineProperty(list, "scrollTop", { configurable: true, get: () => top, set: (v) => (top = v) });
  let most = 0;
  const started = performance.now();
  for (let step = 0; step <= 200; step++) {
    top = Math.round((step / 200) * (100_000 * 28 - 600));
    await act(async () => {
      list.dispatchEvent(new Event("scroll"));
    });
    most = Math.max(most, container.querySelectorAll("[data-commit-hash]").length);
  }
  const viewportRows = Math.ceil(600 / 28);
  console.log(
    `history rows while scrolling 100,000 commits: at most ${most} rows at once (viewport ${viewportRows} + 2 × 20 overscan = ${viewportRows + 40}); ` +
      `201 scroll positions in ${(performance.now() - started).toFixed(0)} ms`,
  );
  expect(most).toBeLessThanOrEqual(viewportRows + 40 + 2);
});
