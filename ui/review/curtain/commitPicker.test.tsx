import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import "../../i18n";
import { CommitHistory } from "../../git/commitHistory";
import { CommitPicker } from "./CommitPicker";
import { SEARCHED_PER_TASK } from "../../git/history/useCommitSearch";

afterEach(cleanup);

const hashOf = (i: number) => i.toString(16).padStart(40, "0");
/** A history of `count` commits, newest first, made as pages of records. */
function history(count: number): CommitHistory {
  let made = CommitHistory.empty();
  for (let from = 0; from < count; from += 10_000) {
    const page = Array.from({ length: Math.min(10_000, count - from) }, (_, k) => {
      const i = from + k;
      return { hash: hashOf(i), shortHash: hashOf(i).slice(0, 7), message: `Change ${i}`, author: "A", authorEmail: "", date: "2024-01-01T00:00:00Z", parents: i + 1 < count ? [hashOf(i + 1)] : [] };
    });
    made = made.appended(page);
  }
  return made;
}

const COMMITS = history(300_000);

function Picker({ start = "" }: { start?: string }) {
  const [value, setValue] = useState(start);
  return <CommitPicker label="From" value={value} onChange={setValue} commits={COMMITS} disabled={false} testId="pick" />;
}

const options = () => [...screen.getByTestId("pick-list").querySelectorAll("[role=option]")];
const field = () => screen.getByTestId("pick");

describe("the picker of a range's end over a large history", () => {
  it("draws a window of rows, not one per commit, and picks one by a click", () => {
    render(<Picker />);
    expect(field().textContent).toBe("Select...");
    expect(screen.queryByTestId("pick-list")).toBeNull();
    fireEvent.click(field());
    expect(options().length).toBeGreaterThan(0);
    expect(options().length).toBeLessThan(60);
    fireEvent.click(options()[2]);
    expect(field().dataset.value).toBe(hashOf(2));
    expect(field().textContent).toBe(`${hashOf(2).slice(0, 7)} - Change 2`);
    expect(screen.queryByTestId("pick-list")).toBeNull();
  });

  it("searches the history a block of commits per task, finding one deep in it, chosen with the keys", async () => {
    render(<Picker />);
    fireEvent.click(field());
    const search = screen.getByTestId("pick-search");
    fireEvent.change(search, { target: { value: "Change 19999" } });
    // The first task searched its block: "Change 19999" is in it, the rest not yet.
    expect(options().map((o) => o.textContent)).toEqual([`${hashOf(19999).slice(0, 7)} - Change 19999`]);
    // Then "Change 199990" to "Change 199999", in later blocks.
    const deep = Array.from({ length: 10 }, (_, i) => `${hashOf(199990 + i).slice(0, 7)} - Change 19999${i}`);
    await waitFor(() => expect(options().map((o) => o.textContent)).toEqual([`${hashOf(19999).slice(0, 7)} - Change 19999`, ...deep]));
    fireEvent.keyDown(search, { key: "ArrowDown" });
    fireEvent.keyDown(search, { key: "Enter" });
    expect(field().dataset.value).toBe(hashOf(199990));
    fireEvent.click(field());
    fireEvent.change(screen.getByTestId("pick-search"), { target: { value: "no such commit" } });
    // Until every block is searched, the list says how far it got rather than that nothing matched.
    expect(screen.getByTestId("pick-list").textContent).toContain(SEARCHED_PER_TASK.toLocaleString());
    await waitFor(() => expect(screen.getByTestId("pick-list").textContent).toBe("No commits found"));
    fireEvent.keyDown(screen.getByTestId("pick-search"), { key: "Escape" });
    expect(screen.queryByTestId("pick-list")).toBeNull();
    expect(field().dataset.value).toBe(hashOf(199990));
  });

  it("opens on the chosen commit, reaches the root with End, and closes at a press outside", () => {
    render(<Picker start={hashOf(150_000)} />);
    fireEvent.click(field());
    expect(options().some((o) => o.getAttribute("aria-selected") === "true")).toBe(true);
    fireEvent.keyDown(screen.getByTestId("pick-search"), { key: "End" });
    fireEvent.keyDown(screen.getByTestId("pick-search"), { key: "Enter" });
    expect(field().dataset.value).toBe(hashOf(299_999));
    fireEvent.click(field());
    fireEvent.mouseDown(document.body);
    expect(screen.queryByTestId("pick-list")).toBeNull();
  });
});
