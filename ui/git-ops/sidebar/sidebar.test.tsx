import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import i18n from "../../i18n";
import { useRepoStore } from "../../git/repoStore";
import { freshRepoStore, type GitBackend } from "../../git/testing/gitBackend";
import * as sidebarLists from "./sidebarLists";
import { Sidebar } from "./Sidebar";

const remoteTrees = vi.hoisted(() => ({ built: 0 }));
vi.mock("./sidebarLists", async (original) => {
  const lists = await original<typeof sidebarLists>();
  return {
    ...lists,
    remoteBranchTree: (branches: Parameters<typeof lists.remoteBranchTree>[0]) => {
      remoteTrees.built += 1;
      return lists.remoteBranchTree(branches);
    },
  };
});

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  backend.on("list_tags", () => [{ name: "v1.0", hash: "a".repeat(40), date: "2024-01-01T00:00:00+00:00", message: "" }]);
});
afterEach(cleanup);

/** The sidebar shown with the repository open and the menu of `row` (a branch, a remote branch "side", the tag "v1.0") open. */
const openMenuOn = async (row: string) => {
  render(<Sidebar width={240} />);
  await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
  if (row === "v1.0") fireEvent.click(screen.getByRole("button", { name: /Tags/i }));
  if (row === "side") fireEvent.click(screen.getByRole("button", { name: /Remotes/i }));
  fireEvent.contextMenu(await screen.findByText(row));
};

describe("Sidebar tag menu", () => {
  it.each([
    ["the back-end's message", "error: failed to push some refs to 'origin'", "error: failed to push some refs to 'origin'"],
    ["a failure without a message", { code: 1 }, "Failed to push tag"],
  ])("a push of a tag that fails with %s shows it as the store's error", async (_what, failure, shown) => {
    backend.on("push_tag", () => {
      throw failure;
    });
    render(<Sidebar width={240} />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    fireEvent.click(screen.getByRole("button", { name: /Tags/i }));
    fireEvent.contextMenu(await screen.findByText("v1.0"));
    fireEvent.click(screen.getByRole("menuitem", { name: "Push Tag to 'origin'" }));
    await waitFor(() => expect(useRepoStore.getState().error).toBe(shown));
    expect(backend.calls.find((c) => c.cmd === "push_tag")!.args).toMatchObject({ path: "/projects/a", tagName: "v1.0", remote: "origin" });
  });
});

describe("the sidebar's remote items", () => {
  // Two remotes, neither called origin: main tracks "up", topic tracks "fork/mirror" (a name with a slash).
  const twoRemotes = () => {
    backend.on("list_remotes", () => ({ remotes: ["up", "fork", "fork/mirror"], tracked: "up" }));
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "topic", is_remote: false, is_current: false },
      { name: "fresh", is_remote: false, is_current: false },
      { name: "fork/side", is_remote: true, is_current: false },
    ]);
    backend.on("get_branch_tracking", () => [
      { name: "main", upstream: "up/main", ahead: 0, behind: 0, gone: false },
      { name: "topic", upstream: "fork/mirror/topic-x", ahead: 0, behind: 0, gone: false },
    ]);
    backend.on("get_remote_url", () => "https://github.com/team/game.git");
    backend.on("get_default_branch", () => "main");
  };
  const argsOf = (cmd: string) => backend.calls.filter((c) => c.cmd === cmd).map((c) => c.args);

  it.each([
    ["a branch's pull request goes to its upstream's remote, as the remote names the branch", "topic", "fork/mirror", "topic-x"],
    ["a remote branch's pull request goes to the remote its name begins with", "side", "fork", "side"],
  ])("%s", async (_, row, remote, branchOnRemote) => {
    twoRemotes();
    await openMenuOn(row);
    fireEvent.click(screen.getByRole("menuitem", { name: `Create Pull Request on '${remote}'...` }));
    await waitFor(() => expect(argsOf("get_default_branch")).toEqual([expect.objectContaining({ remote })]));
    expect(argsOf("get_remote_url")).toEqual([expect.objectContaining({ remote })]);
    await waitFor(() => expect(JSON.stringify(backend.calls.at(-1))).toContain(`game/compare/${branchOnRemote}?expand=1`));
  });

  it("publishes a branch without upstream to the remote the checked-out branch tracks, naming it", async () => {
    twoRemotes();
    await openMenuOn("fresh");
    fireEvent.click(screen.getByRole("menuitem", { name: "Create Pull Request on 'up'..." }));
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("'fresh' hasn't been pushed to 'up' yet.");
    fireEvent.click(screen.getByRole("button", { name: "Push & Open" }));
    await waitFor(() => expect(argsOf("git_push")).toEqual([expect.objectContaining({ remote: "up", branch: "fresh" })]));
  });

  it("pushes a tag where Push goes", async () => {
    twoRemotes();
    await openMenuOn("v1.0");
    fireEvent.click(screen.getByRole("menuitem", { name: "Push Tag to 'up'" }));
    await waitFor(() => expect(argsOf("push_tag")).toEqual([expect.objectContaining({ tagName: "v1.0", remote: "up" })]));
  });

  it.each([
    ["no remote", { remotes: [], tracked: null }, "This repository has no remote"],
    ["two remotes, none tracked nor called origin", { remotes: ["up", "fork"], tracked: null }, "nothing says which"],
  ])("with %s, the pull request and the tag push are disabled and say why", async (_, remotes, reason) => {
    backend.on("list_remotes", () => remotes);
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "topic", is_remote: false, is_current: false },
    ]);
    for (const [row, label] of [["topic", "Create Pull Request..."], ["v1.0", "Push Tag to Remote"]]) {
      await openMenuOn(row);
      const item = screen.getByRole("menuitem", { name: new RegExp(`^${label.replace(/\./g, "\\.")}`) });
      expect((item as HTMLButtonElement).disabled).toBe(true);
      expect(item.textContent).toContain(reason);
      cleanup();
    }
    expect(backend.commandsCalled().filter((c) => /remote_url|push|default_branch/.test(c))).toEqual([]);
  });
});

describe("a failure a sidebar dialog shows", () => {
  it.each([
    ["a refused tag checkout", "checkout_commit", /^Checkout Tag/, "v1.0", "Checkout"],
    ["a refused rename", "rename_branch", /^Rename/, "topic", "Rename"],
  ])("%s is shown in the dialog only, not also on the header's line nor in the store", async (_, cmd, item, row, confirm) => {
    const refusal = "error: Your local changes to the following files would be overwritten by checkout:\n\ta.txt";
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "topic", is_remote: false, is_current: false },
    ]);
    backend.on(cmd, () => {
      throw refusal;
    });
    render(<Sidebar width={240} />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    if (row === "v1.0") fireEvent.click(screen.getByRole("button", { name: /Tags/i }));
    fireEvent.contextMenu(await screen.findByText(row));
    fireEvent.click(screen.getByRole("menuitem", { name: item }));
    if (row === "topic") fireEvent.change(screen.getByDisplayValue("topic"), { target: { value: "other" } });
    fireEvent.click(screen.getByRole("button", { name: confirm }));
    await waitFor(() => expect(backend.calls.some((c) => c.cmd === cmd)).toBe(true));
    await waitFor(() => expect(screen.getByRole("dialog").textContent).toContain("would be overwritten"));
    expect(useRepoStore.getState().error).toBeNull();
    expect(screen.queryByTestId("sidebar-error")).toBeNull();
  });
});

describe("a failure the new-branch form or a conflict hands on", () => {
  beforeEach(() =>
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "topic", is_remote: false, is_current: false },
    ]),
  );

  it("a refused new branch is shown in the form only", async () => {
    backend.on("create_branch", () => {
      throw "fatal: a branch named 'x' already exists";
    });
    await openMenuOn("topic");
    fireEvent.click(screen.getByRole("menuitem", { name: "New Branch from Here..." }));
    fireEvent.change(screen.getByTestId("new-branch-name"), { target: { value: "x" } });
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    await waitFor(() => expect(screen.getByText("fatal: a branch named 'x' already exists")).toBeTruthy());
    expect(useRepoStore.getState().error).toBeNull();
    expect(screen.queryByTestId("sidebar-error")).toBeNull();
  });

  it("a merge that stops on conflicts closes its dialog and leaves the failure where the store shows it", async () => {
    backend.on("merge_branch", () => {
      throw "CONFLICT: Automatic merge failed; fix conflicts and then commit the result.";
    });
    await openMenuOn("topic");
    fireEvent.click(screen.getByRole("menuitem", { name: "Merge 'topic' into current" }));
    fireEvent.click(screen.getByRole("button", { name: "Merge" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(useRepoStore.getState().error).toMatch(/^CONFLICT: /);
  });
});

describe("a dialog whose action ends after the next dialog opened", () => {
  it("closes itself, never the dialog shown now", async () => {
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "topic", is_remote: false, is_current: false },
    ]);
    const deleting = backend.holdNext("delete_branch");
    await openMenuOn("topic");
    fireEvent.click(screen.getByRole("menuitem", { name: /^Delete 'topic'/ }));
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(backend.calls.some((c) => c.cmd === "delete_branch")).toBe(true));
    // A shortcut or a menu reached meanwhile opens the next dialog in the same place.
    fireEvent.contextMenu(document.querySelector("[data-branch=\"main\"]")!);
    fireEvent.click(screen.getByRole("menuitem", { name: "New Tag at This Branch..." }));
    await waitFor(() => expect(screen.getByRole("dialog", { name: "New Tag" })).toBeTruthy());
    await act(async () => deleting.resolve("c".repeat(40)));
    await waitFor(() => expect(backend.commandsCalled().filter((c) => c === "get_branches").length).toBeGreaterThan(1));
    expect(screen.getByRole("dialog", { name: "New Tag" })).toBeTruthy();
  });
});

describe("Sidebar direction controls", () => {
  it("shows the direction controls of a tag name and a stash message as markers", async () => {
    backend.on("list_tags", () => [{ name: "v1\u202Egpj.exe", hash: "a".repeat(40), date: "2024-01-01T00:00:00+00:00", message: "" }]);
    backend.on("list_stashes", () => [{ index: 0, message: "WIP \u202Eevomer", branch: "main", date: "2024-01-01T00:00:00+00:00", hash: "b".repeat(40) }]);
    const view = render(<Sidebar width={240} />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    fireEvent.click(screen.getByRole("button", { name: /Tags/i }));
    fireEvent.click(screen.getByRole("button", { name: /Stashes/i }));
    await waitFor(() => expect(view.container.querySelectorAll('[data-bidi-control="U+202E"]').length).toBe(2));
    expect(view.container.textContent).not.toContain("\u202E");
  });

  it("names the characters hidden in the repository's name, the repository list and a branch", async () => {
    backend.on("get_branches", () => [{ name: "main\u200B", is_remote: false, is_current: true }]);
    const view = render(<Sidebar width={240} />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/game\u202Egpj.exe\u200D"));
    await waitFor(() => expect(screen.getByTestId("sidebar-repo-name").textContent).toBe("gameU+202Egpj.exeU+200D"));
    const listed = view.container.querySelector("[data-repo]")!;
    expect(listed.textContent).toContain("gameU+202Egpj.exeU+200D");
    await waitFor(() => expect(view.container.querySelector('[data-bidi-control="U+200B"]')).not.toBeNull());
    expect(view.container.textContent).not.toMatch(/[\u200B\u200D\u202E]/);
  });

  it("names them in a branch's menu and in the question before deleting it", async () => {
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "dev\u200B", is_remote: false, is_current: false },
    ]);
    render(<Sidebar width={240} />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    fireEvent.contextMenu(await screen.findByText((_, node) => node?.textContent === "devU+200B" && node.tagName === "SPAN"));
    const menu = screen.getAllByRole("menuitem").map((item) => item.textContent).join("|");
    expect(menu).toContain("dev<U+200B>");
    expect(menu).not.toContain("\u200B");
    fireEvent.click(screen.getByRole("menuitem", { name: /Delete/ }));
    expect(await screen.findByText(/dev<U\+200B>/)).toBeTruthy();
    expect(document.body.textContent).not.toContain("\u200B");
  });
});

describe("Sidebar in a right-to-left language", () => {
  afterEach(() => i18n.changeLanguage("en"));

  it("keeps a branch folder's name and a path in a sentence in their own order", async () => {
    await i18n.changeLanguage("ar");
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "nc/fix", is_remote: false, is_current: false },
    ]);
    const view = render(<Sidebar width={240} />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    const folder = await waitFor(() => view.container.querySelector('[data-branch-folder="nc"]')!);
    const label = [...folder.querySelectorAll("span")].find((span) => span.textContent === "nc/")!;
    expect(label.getAttribute("dir")).toBe("auto");
    const sentence = i18n.t("dialogs.discardMessage", { file: "a/b.txt" });
    expect(sentence).toContain("\u2068a/b.txt\u2069");
    await i18n.changeLanguage("en");
    expect(i18n.t("dialogs.discardMessage", { file: "a/b.txt" })).toContain("'a/b.txt'");
  });
});

describe("Sidebar lists while they load", () => {
  it("says the tags are loading until they have come, and only then how many there are or that there are none", async () => {
    let answer: (tags: unknown[]) => void = () => {};
    backend.on("list_tags", () => new Promise((resolve) => (answer = resolve)));
    const view = render(<Sidebar width={240} />);
    let opened: Promise<void> = Promise.resolve();
    await act(async () => {
      opened = useRepoStore.getState().openRepoByPath("/projects/a");
    });
    await waitFor(() => expect(useRepoStore.getState().currentRepo).not.toBeNull());
    fireEvent.click(screen.getByRole("button", { name: /Tags/i }));
    await waitFor(() => expect(view.container.textContent).toContain("Loading tags…"));
    expect(view.container.textContent).not.toContain("No tags");
    await act(async () => answer([]));
    await act(() => opened);
    await waitFor(() => expect(view.container.textContent).toContain("No tags"));
    expect(view.container.textContent).not.toContain("Loading tags…");
  });

  it("counts the branches it lists, not the remote ones", async () => {
    backend.on("get_branches", () => [
      { name: "main", is_remote: false, is_current: true },
      { name: "origin/main", is_remote: true, is_current: false },
      { name: "origin/feature", is_remote: true, is_current: false },
    ]);
    const view = render(<Sidebar width={240} />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    const header = screen.getByRole("button", { name: /Branches/i });
    await waitFor(() => expect(view.container.querySelector('[data-branch="main"]')).not.toBeNull());
    expect(header.textContent).toMatch(/Branches\s*1$/i);
  });
});

describe("Sidebar with thousands of branches", () => {
  it("draws a long branch list a slice per frame until every branch is listed", async () => {
    const branches = Array.from({ length: 1000 }, (_, i) => ({ name: `b${String(i).padStart(4, "0")}`, is_remote: false, is_current: i === 0 }));
    backend.on("get_branches", () => branches);
    const view = render(<Sidebar width={240} />);
    const drawn = () => view.container.querySelectorAll("[data-branch]").length;
    const counts: number[] = [];
    const watch = new MutationObserver(() => counts.push(drawn()));
    watch.observe(view.container, { childList: true, subtree: true });
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    await waitFor(() => expect(drawn()).toBe(1000));
    watch.disconnect();
    expect(counts.find((n) => n > 0)).toBeLessThanOrEqual(200);
    expect(view.container.querySelector('[data-branch="b0999"]')).not.toBeNull();
  });
});

describe("Sidebar remote branches", () => {
  it("sorts thousands of remote branches only once their section is opened, and says they load until they came", async () => {
    remoteTrees.built = 0;
    const list = [
      { name: "main", is_remote: false, is_current: true },
      ...Array.from({ length: 3000 }, (_, i) => ({ name: `origin/pull/${i}`, is_remote: true, is_current: false })),
    ];
    let answer: () => void = () => {};
    backend.on("get_branches", () => new Promise((resolve) => (answer = () => resolve(list))));
    const view = render(<Sidebar width={240} />);
    let opened: Promise<void> = Promise.resolve();
    await act(async () => {
      opened = useRepoStore.getState().openRepoByPath("/projects/a");
    });
    await waitFor(() => expect(useRepoStore.getState().currentRepo).not.toBeNull());
    const remotes = () => view.container.querySelector('[data-section="Remotes"]')!;
    fireEvent.click(screen.getByRole("button", { name: /Remotes/i }));
    expect(remotes().textContent).toContain("Loading branches…");
    fireEvent.click(screen.getByRole("button", { name: /Remotes/i }));
    await act(async () => answer());
    await act(() => opened);
    await waitFor(() => expect(view.container.querySelector('[data-branch="main"]')).not.toBeNull());
    expect(remoteTrees.built).toBe(0);
    fireEvent.click(screen.getByRole("button", { name: /Remotes/i }));
    await waitFor(() => expect(remotes().querySelector("[data-branch-folder]")?.textContent).toMatch(/^pull\/\s*3000$/));
    expect(remotes().textContent).not.toContain("No remotes");
    await act(() => useRepoStore.getState().fetchTags());
    expect(remoteTrees.built).toBe(1);
  });
});

describe("Sidebar branches before they come", () => {
  it("says the branches are loading, not that there are none, and counts them once they came", async () => {
    const list = [{ name: "main", is_remote: false, is_current: true }, { name: "origin/main", is_remote: true, is_current: false }];
    const waiting: ((list: unknown) => void)[] = [];
    let answered = false;
    const answer = () => {
      answered = true;
      waiting.splice(0).forEach((resolve) => resolve(list));
    };
    backend.on("get_branches", () => (answered ? list : new Promise((resolve) => waiting.push(resolve))));
    const view = render(<Sidebar width={240} />);
    const opened = useRepoStore.getState().openRepoByPath("/projects/a");
    await waitFor(() => expect(view.container.textContent).toContain("Loading branches…"));
    expect(view.container.textContent).not.toContain("No branches found");
    answer();
    await act(() => opened);
    await waitFor(() => expect(view.container.querySelector('[data-branch="main"]')).not.toBeNull());
    expect(view.container.textContent).not.toContain("Loading branches…");
    expect(view.container.querySelector('[data-section="Branches"]')!.textContent).toMatch(/Branches\s*1/);
  });
});
