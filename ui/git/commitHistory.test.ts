import { describe, expect, it } from "vitest";
import { xorshiftRandom as random } from "../lib/testing/seededRandom";
import { HEAVY_TEST_TIMEOUT } from "../lib/testing/limits";
import { CommitHistory, toHistoryCommit } from "./commitHistory";
import { GraphLayoutBuilder, layoutRows } from "./graph/graphLayout";
import type { HistoryCommit } from "./repoTypes";
import type { GraphCommit } from "./types";

const NAMES = ["Ann Lee", "Bo Chen", "Зоя", "山田 太郎", "", "a|b", "Ünïcødé 😀", "x".repeat(300)];
const SUBJECTS = ["Fix the parser", "", "Add tests", "Merge branch 'topic'", "日本語の件名", "emoji 🚀 here", "tab\tinside", "a".repeat(2000), "‮right-to-left"];
const ZONES = ["+00:00", "-00:00", "+05:30", "-08:00", "+14:00", "Z", "", "+05:99", " +01:00"];

/**
 * Page records the way git and the tests send them: SHA-1 and SHA-256 ids and
 * ids that are not lower-case hex, dates in git's strict form, without a zone,
 * in forms the compact date does not hold, any text in names and subjects, up
 * to four parents, some loaded and some not, and ids listed twice.
 */
function randomRecords(seed: number, count: number): GraphCommit[] {
  const rnd = random(seed);
  const pick = <T,>(list: readonly T[]) => list[Math.floor(rnd() * list.length)];
  const width = rnd() < 0.2 ? 64 : 40;
  const hex = () => Array.from({ length: width }, () => "0123456789abcdef"[Math.floor(rnd() * 16)]).join("");
  const odd = () => pick([hex().toUpperCase(), "c" + Math.floor(rnd() * 1e6), hex().slice(1), hex() + "0"]);
  const made: string[] = [];
  const records: GraphCommit[] = [];
  for (let i = 0; i < count; i++) {
    const sha = rnd() < 0.05 ? odd() : rnd() < 0.02 && made.length > 0 ? pick(made) : hex();
    made.push(sha);
    const parents = Array.from({ length: Math.floor(rnd() * rnd() * 5) }, () => ({ sha: rnd() < 0.5 ? hex() : rnd() < 0.1 ? odd() : made[Math.floor(rnd() * made.length)] }));
    const pad = (n: number, w = 2) => String(n).padStart(w, "0");
    const date = `${pad(Math.floor(rnd() * 10000), 4)}-${pad(1 + Math.floor(rnd() * 12))}-${pad(1 + Math.floor(rnd() * 28))}T${pad(Math.floor(rnd() * 24))}:${pad(Math.floor(rnd() * 60))}:${pad(Math.floor(rnd() * 60))}${pick(ZONES)}`;
    records.push({ sha, commit: { author: { name: pick(NAMES), date: rnd() < 0.03 ? "not a date" : date, email: rnd() < 0.2 ? "" : `${pick(NAMES)}@example.com` }, message: pick(SUBJECTS) }, parents });
  }
  // Newest first, as git lists them: the parents picked among earlier ones come later.
  return records.reverse();
}

/** Appends the records in pages of random sizes, as paging does. */
function paged(records: readonly GraphCommit[], rnd: () => number): CommitHistory {
  let history = CommitHistory.empty();
  for (let at = 0; at < records.length; ) {
    const size = 1 + Math.floor(rnd() * 300);
    history = history.appended(records.slice(at, at + size));
    at += size;
  }
  return history;
}

/** Every way the rows are read, against the rows made straight from the records. */
function expectSameRows(history: CommitHistory, rows: readonly HistoryCommit[], seed: number) {
  const firstOf = new Map<string, number>();
  rows.forEach((row, i) => firstOf.has(row.hash) || firstOf.set(row.hash, i));
  const read = rows.map((row, i) => ({
    row: history.at(i),
    hash: history.hashAt(i),
    place: history.indexOf(row.hash),
    parents: Array.from({ length: history.parentCount(i) }, (_, k) => [history.parentHash(i, k), history.parentRow(i, k)]),
  }));
  const made = rows.map((row) => ({ row, hash: row.hash, place: firstOf.get(row.hash), parents: row.parents.map((p) => [p, firstOf.get(p) ?? -1]) }));
  expect({ seed, length: history.length, read }).toEqual({ seed, length: rows.length, read: made });
}

const plainSearch = (rows: readonly HistoryCommit[], q: string) =>
  rows.flatMap((c, i) => ([c.message, c.author].some((t) => t.toLowerCase().includes(q)) || [c.hash, c.shortHash].some((t) => t.toLowerCase().startsWith(q)) ? [i] : []));

describe("the compact history", { timeout: HEAVY_TEST_TIMEOUT }, () => {
  it("reads every row back as it was made, over generated histories appended in pages", () => {
    for (let seed = 1; seed <= 30; seed++) {
      const records = randomRecords(seed, 200 + seed * 13);
      const rows = records.map(toHistoryCommit);
      const history = paged(records, random(seed * 31));
      expectSameRows(history, rows, seed);
      expect(history.indexOf("f".repeat(40))).toBe(-1);
      const rnd = random(seed * 17);
      for (let n = 0; n < 8; n++) {
        const row = rows[Math.floor(rnd() * rows.length)];
        const text = [row.message, row.author, row.hash][n % 3];
        const start = Math.floor(rnd() * text.length);
        const q = (n % 3 === 2 ? text.slice(0, start + 1) : text.slice(start, start + 1 + Math.floor(rnd() * 6))).toLowerCase().trim();
        if (q === "") continue;
        const found = rows.flatMap((_, i) => (history.matches(i, q) ? [i] : []));
        expect({ seed, q, found }).toEqual({ seed, q, found: plainSearch(rows, q) });
      }
    }
  });

  it("keeps earlier values reading their own rows when later ones append, cut or restart", () => {
    for (let seed = 1; seed <= 20; seed++) {
      const rnd = random(seed * 7);
      const records = randomRecords(seed + 100, 600);
      const rows = records.map(toHistoryCommit);
      const first = CommitHistory.of(records.slice(0, 250));
      const longer = first.appended(records.slice(250, 400));
      const cut = longer.prefix(100 + Math.floor(rnd() * 150));
      const grownFromCut = cut.appended(records.slice(400, 450));
      const fresh = longer.restartedWith(records.slice(500, 520));
      const from = Math.floor(rnd() * 400);
      const kept = fresh.followedBy(longer, from, 400);
      const afterKept = kept.appended(records.slice(520, 600));
      const newOnly = longer.appendedNew(records.slice(300, 450));
      const heldHashes = new Set(rows.slice(0, 400).map((r) => r.hash));
      expectSameRows(first, rows.slice(0, 250), seed);
      expectSameRows(longer, rows.slice(0, 400), seed);
      expectSameRows(cut, rows.slice(0, cut.length), seed);
      expectSameRows(grownFromCut, [...rows.slice(0, cut.length), ...rows.slice(400, 450)], seed);
      expectSameRows(afterKept, [...rows.slice(500, 520), ...rows.slice(from, 400), ...rows.slice(520, 600)], seed);
      expectSameRows(newOnly, [...rows.slice(0, 400), ...rows.slice(300, 450).filter((r) => !heldHashes.has(r.hash))], seed);
      expect(first.isPrefixOf(longer) && !longer.isPrefixOf(first) && !cut.isPrefixOf(grownFromCut)).toBe(true);
    }
  });

  it("appends a page without copying the blocks it holds, and keeps the kept rows' blocks on a refresh", () => {
    const records = randomRecords(5, 3000);
    let history = CommitHistory.of(records.slice(0, 500));
    const blocks = [history.heldBlockOf(0)];
    for (let at = 500; at < 3000; at += 100) {
      history = history.appended(records.slice(at, at + 100));
      blocks.push(history.heldBlockOf(at));
      blocks.forEach((block, i) => expect(history.heldBlockOf(i === 0 ? 0 : 400 + i * 100)).toBe(block));
    }
    // A refresh: a fresh first page followed by the loaded rows after it reads them from the same arrays.
    const refreshed = history.restartedWith(records.slice(0, 500)).followedBy(history, 500, 3000);
    for (let i = 1; i < blocks.length; i++) expect(refreshed.heldBlockOf(400 + i * 100).hashes.buffer).toBe(history.heldBlockOf(400 + i * 100).hashes.buffer);
  });

  it("keeps the row made for a place while it is in the recent window, so a row in view keeps its identity", () => {
    const history = CommitHistory.of(randomRecords(9, 100));
    expect(history.at(5)).toBe(history.at(5));
    expect(() => history.at(100)).toThrow(RangeError);
  });

  it("lays the graph out from the compact history exactly as from the list of its rows", () => {
    for (let seed = 1; seed <= 20; seed++) {
      const records = randomRecords(seed + 300, 400);
      const rows = records.map(toHistoryCommit);
      const rnd = random(seed);
      const fromList = new GraphLayoutBuilder();
      const fromHistory = new GraphLayoutBuilder();
      let history = CommitHistory.empty();
      while (history.length < rows.length) {
        const page = records.slice(history.length, history.length + 1 + Math.floor(rnd() * 60));
        const asked = Math.floor(rnd() * (history.length + page.length + 20));
        const listed = fromList.extend(page.map(toHistoryCommit), asked);
        history = history.appended(page);
        const followed = fromHistory.follow(history, asked);
        expect({ seed, rows: layoutRows(followed), columns: followed.maxColumns }).toEqual({ seed, rows: layoutRows(listed), columns: listed.maxColumns });
      }
    }
  });
});
