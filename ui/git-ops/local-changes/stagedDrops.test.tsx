// Unstaging a staged version that is in no commit and not on disk, or staging a file over
// staged lines kept nowhere else, loses them: the panel names those files first and passes
// exactly the files it named.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../../git/repoStore";
import { freshRepoStore, repoInfo, type GitBackend } from "../../git/testing/gitBackend";
import { LocalChangesPanel } from "./LocalChangesPanel";

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
});
afterEach(cleanup);

const STATUS = {
  staged: [
    { path: "a.txt", status: "modified", staged: true },
    { path: "d/b.txt", status: "modified", staged: true },
  ],
  unstaged: [{ path: "a.txt", status: "modified", staged: false }],
  untracked: [],
  conflicted: [],
};

const show = () => {
  useRepoStore.setState({
    currentRepo: { ...repoInfo("/r"), currentBranch: "main", isDirty: true } as never,
    workingDirStatus: STATUS as never,
  });
  return render(<LocalChangesPanel />);
};

describe("staging over staged lines kept nowhere else", () => {
  const click = (text: string) => () => fireEvent.click(screen.getAllByText(text)[0]);
  // The unstaged rows list a.txt alone.
  const stageRow = () => fireEvent.click(screen.getAllByTitle("Stage")[0]);
  it.each([
    { what: "Stage All", list: "list_stage_would_drop", listArgs: {}, call: "stage_all", args: {}, click: click("Stage All"), kind: "stage", title: "Stage and drop staged lines?", go: "Stage anyway" },
    { what: "a row's Stage", list: "list_stage_would_drop", listArgs: { filePath: "a.txt" }, call: "stage_file", args: { filePath: "a.txt" }, click: stageRow, kind: "stage", title: "Stage and drop staged lines?", go: "Stage anyway" },
  ] as const)("$what asks first, naming the file, and passes the files it named", async ({ list, listArgs, call, args, click, kind, title, go }) => {
    backend.on(list, () => ["a.txt"]);
    backend.on(call, () => null);
    show();
    await act(async () => click());
    expect(backend.calls.find((c) => c.cmd === list)?.args).toEqual({ path: "/r", ...listArgs });
    expect(backend.calls.some((c) => c.cmd === call)).toBe(false);
    expect(screen.getByText(title)).toBeTruthy();
    expect([...screen.getByTestId(`${kind}-drops`).querySelectorAll("li")].map((li) => li.textContent)).toEqual(["a.txt"]);
    await act(async () => fireEvent.click(within(screen.getByRole("dialog")).getByText(go)));
    expect(backend.calls.filter((c) => c.cmd === call).map((c) => c.args)).toMatchObject([{ path: "/r", ...args, dropping: ["a.txt"] }]);
    expect(screen.queryByTestId(`${kind}-drops`)).toBeNull();
  });
});

describe("unstaging over staged versions kept nowhere else", () => {
  const unstageAll = () => fireEvent.click(screen.getByText("Unstage All"));
  // The rows list d/b.txt first, a.txt second.
  const unstageRow = () => fireEvent.click(screen.getAllByTitle("Unstage")[1]);
  it.each([
    { what: "Unstage All", drops: ["a.txt", "d/b.txt"], click: unstageAll, call: "unstage_all", args: {} },
    { what: "Unstage All", drops: [], click: unstageAll, call: "unstage_all", args: {} },
    { what: "a row's Unstage", drops: ["a.txt"], click: unstageRow, call: "unstage_file", args: { filePath: "a.txt" } },
    { what: "a row's Unstage", drops: [], click: unstageRow, call: "unstage_file", args: { filePath: "a.txt" } },
  ])("$what with $drops.length named asks first only when something is lost", async ({ drops, click, call, args }) => {
    backend.on("list_unstage_would_drop", () => drops);
    backend.on(call, () => null);
    show();
    await act(async () => click());
    expect(backend.calls.find((c) => c.cmd === "list_unstage_would_drop")?.args).toEqual({ path: "/r", ...args });
    if (drops.length > 0) {
      expect(backend.calls.some((c) => c.cmd === call)).toBe(false);
      expect(screen.getByText("Unstage and drop the staged versions?")).toBeTruthy();
      expect([...screen.getByTestId("unstage-drops").querySelectorAll("li")].map((li) => li.textContent)).toEqual(drops);
      await act(async () => fireEvent.click(within(screen.getByRole("dialog")).getByText("Unstage anyway")));
    }
    expect(backend.calls.filter((c) => c.cmd === call).map((c) => c.args)).toEqual([{ path: "/r", ...args, dropping: drops.length > 0 ? drops : undefined }]);
    expect(screen.queryByTestId("unstage-drops")).toBeNull();
  });

  it("cancelling unstages nothing", async () => {
    backend.on("list_unstage_would_drop", () => ["a.txt"]);
    show();
    await act(async () => fireEvent.click(screen.getByText("Unstage All")));
    await act(async () => fireEvent.click(within(screen.getByRole("dialog")).getByText("Cancel")));
    expect(backend.calls.some((c) => c.cmd === "unstage_all")).toBe(false);
    expect(screen.queryByTestId("unstage-drops")).toBeNull();
  });
});
