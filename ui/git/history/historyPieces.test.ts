import { describe, expect, it, vi } from "vitest";
import { xorshiftRandom as random } from "../../lib/testing/seededRandom";
import type { HistoryCommit } from "../repoTypes";
import { initials } from "./Avatar";
import { clickSelection } from "./commitSelection";
import { CommitHistory, type CommitRows } from "../commitHistory";
import { commitDateWidth, formatCommitDate } from "./formatCommitDate";
import { historyPageSize, LARGEST_WAITING_PAGE } from "./historyPageSize";
import { continueSearch, type SearchResult } from "./useCommitSearch";

/** The commits a search shows, read from plain rows: what the compact history's search must give. */
function filterCommits(commits: HistoryCommit[], query: string): HistoryCommit[] {
  const q = query.trim().toLowerCase();
  if (q === "") return commits;
  return commits.filter(
    (c) => c.message.toLowerCase().includes(q) || c.author.toLowerCase().includes(q) || c.hash.toLowerCase().startsWith(q) || c.shortHash.toLowerCase().startsWith(q),
  );
}

const rowsOf = (rows: CommitRows) => Array.from({ length: rows.length }, (_, i) => rows.at(i));

const commit = (n: number, message = `Change ${n}`, author = "Ann Lee"): HistoryCommit => ({
  hash: `${n}abc${"0".repeat(30)}${n}`.slice(0, 40),
  shortHash: `${n}abc`.slice(0, 7),
  message,
  author,
  authorEmail: "ann@example.com",
  date: "2024-03-05T14:07:00",
  parents: [],
});

describe("selection rules", () => {
  const list = [commit(1), commit(2), commit(3), commit(4), commit(5)];
  const shown = CommitHistory.of(list);
  it("selects the shown range between the anchor and the row, in list order", () => {
    expect(clickSelection(shown, list[1], list[3], { shift: true, toggle: false })).toEqual({ kind: "range", commits: list.slice(1, 4) });
    expect(clickSelection(shown, list[3], list[1], { shift: true, toggle: true })).toEqual({ kind: "range", commits: list.slice(1, 4) });
  });
  it("treats Shift without an anchor as a plain click and changes nothing when the anchor is hidden", () => {
    expect(clickSelection(shown, list[2], null, { shift: true, toggle: false })).toEqual({ kind: "single", commit: list[2] });
    expect(clickSelection(CommitHistory.of(list.slice(2)), list[2], list[0], { shift: true, toggle: false })).toEqual({ kind: "none" });
  });
  it("toggles with Ctrl or Command", () => {
    expect(clickSelection(shown, list[4], list[0], { shift: false, toggle: true })).toEqual({ kind: "toggle", commit: list[4] });
  });
});

describe("history page size", () => {
  it.each([
    // rows below, rows shown, loaded, asked for
    [280, 20, 700, 100], // rows remain below the visible ones: the usual page
    [20, 20, 700, 100],
    [19, 20, 300, 1200], // at the end: four times as many as are loaded
    [0, 20, 20, 100], // never less than the usual page
    [-300, 20, 400, 1600],
    [0, 20, 40_000, LARGEST_WAITING_PAGE],
  ])("%d rows below of %d shown with %d loaded asks for %d", (below, shown, loaded, size) => {
    expect(historyPageSize(below, shown, loaded)).toBe(size);
  });
});

describe("search", () => {
  const list = [commit(1, "Fix the parser"), commit(2, "Add tests", "Bob Stone"), { ...commit(3), hash: "deadbeef".padEnd(40, "1"), shortHash: "deadbee" }];
  it.each([
    ["PARSER", [0]],
    ["bob", [1]],
    ["deadb", [2]],
    ["adbee", []],
    ["  ", [0, 1, 2]],
  ])("%s finds %o", (query, found) => {
    expect(filterCommits(list, query as string).map((c) => list.indexOf(c))).toEqual(found);
    expect(rowsOf(continueSearch(null, CommitHistory.of(list), query as string).shown)).toEqual(found.map((i) => list[i]));
  });
});

describe("search while the history pages in", () => {
  const history = Array.from({ length: 40 }, (_, i) => commit(i, i % 7 === 0 ? `Fix ${i}` : `Change ${i}`, i % 5 === 0 ? "Fix Bot" : "Ann Lee"));
  it.each([
    ["fix", [10, 25, 40]],
    ["fix", [1, 2, 40]],
    ["change 3", [5, 40]],
    ["", [10, 40]],
  ])("%j over pages ending at %o equals one search of the whole list", (query, ends) => {
    let result: SearchResult | null = null;
    let loaded = CommitHistory.empty();
    for (const end of ends) {
      const before = result;
      loaded = loaded.appended(history.slice(loaded.length, end));
      result = continueSearch(result, loaded, query as string);
      expect(rowsOf(result.shown)).toEqual(filterCommits(history.slice(0, end), query as string));
      if (before && before.shown.length === result.shown.length) expect(result.shown).toBe(before.shown);
    }
  });

  it.each(Array.from({ length: 16 }, (_, i) => i + 1))(
    "searched a block of rows per task while pages come in, equals one search of what is loaded, and each value keeps its rows (seed %i)",
    (seed) => {
      const rnd = random(seed);
      const all = Array.from({ length: 200 + Math.floor(rnd() * 800) }, (_, i) => commit(i, rnd() < 0.3 ? `Fix ${i}` : `Change ${i}`, rnd() < 0.2 ? "Fix Bot" : "Ann Lee"));
      const query = ["fix", "change 1", "1ab", "ann", "nothing"][Math.floor(rnd() * 5)];
      const perTask = 1 + Math.floor(rnd() * 60);
      const read = vi.spyOn(CommitHistory.prototype, "matches");
      let loaded = CommitHistory.empty();
      let result: SearchResult | null = null;
      const seen: { shown: CommitRows; rows: HistoryCommit[] }[] = [];
      try {
        while (loaded.length < all.length || result!.searched < loaded.length) {
          // A page arrives now and then between the tasks of the search.
          if (loaded.length < all.length && rnd() < 0.3) loaded = loaded.appended(all.slice(loaded.length, loaded.length + 1 + Math.floor(rnd() * 150)));
          read.mockClear();
          result = continueSearch(result, loaded, query, perTask);
          expect(read.mock.calls.length).toBeLessThanOrEqual(perTask);
          expect(rowsOf(result.shown)).toEqual(filterCommits(all.slice(0, result.searched), query));
          seen.push({ shown: result.shown, rows: rowsOf(result.shown) });
        }
      } finally {
        read.mockRestore();
      }
      for (const { shown, rows } of seen) expect(rowsOf(shown)).toEqual(rows);
    },
  );

  it("searches the whole list again when the query or the front of the history changed", () => {
    const twenty = CommitHistory.of(history.slice(0, 20));
    const first = continueSearch(null, twenty, "fix");
    expect(rowsOf(continueSearch(first, twenty.appended(history.slice(20, 30)), "change").shown)).toEqual(filterCommits(history.slice(0, 30), "change"));
    const reloaded = [commit(99, "Fix 99"), ...history.slice(1, 30)];
    expect(rowsOf(continueSearch(first, CommitHistory.of(reloaded), "fix").shown)).toEqual(filterCommits(reloaded, "fix"));
  });
});

describe("formatCommitDate", () => {
  it("writes day, short month, year and 24-hour time", () => {
    expect(formatCommitDate("2024-03-05T14:07:00", "en")).toBe("5 Mar 2024 14:07");
    expect(formatCommitDate("2024-12-25T09:03:00", "de")).toMatch(/^25 Dez\.? 2024 09:03$/);
    expect(formatCommitDate("not a date")).toBe("not a date");
  });

  it.each([
    ["ja", "2026年12月16日 21:31"],
    ["zh-CN", "2026年12月16日 21:31"],
    ["zh-TW", "2026年12月16日 21:31"],
    ["ko", "2026년 12월 16일 21:31"],
  ])("writes the month as %s writes it, in a column wide enough for that form", (language, expected) => {
    expect(formatCommitDate("2026-12-16T21:31:00", language)).toBe(expected);
    expect(commitDateWidth(language)).toBeGreaterThan(commitDateWidth("en"));
  });

  it("reads git's own date form, as stash entries carry it", () => {
    const local = new Date(2024, 2, 5, 14, 7);
    const offset = -local.getTimezoneOffset();
    const zone = `${offset < 0 ? "-" : "+"}${String(Math.floor(Math.abs(offset) / 60)).padStart(2, "0")}${String(Math.abs(offset) % 60).padStart(2, "0")}`;
    expect(formatCommitDate(`2024-03-05 14:07:00 ${zone}`, "en")).toBe("5 Mar 2024 14:07");
  });
});

describe("avatar initials", () => {
  it.each([
    ["Ann Marie Lee", "AL"],
    ["  ann  ", "AN"],
    ["", "??"],
    ["Élodie", "ÉL"],
  ])("%s gives %s", (name, expected) => expect(initials(name)).toBe(expected));
});
