// Opening a commit's file in the editor or the file manager that fails says
// why on the repository's error line, with the back-end's reason as it came.
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../repoStore";
import { CommitFileTree } from "./CommitFileTree";

beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1000 });
});
afterEach(() => {
  cleanup();
  useRepoStore.setState({ error: null });
  vi.restoreAllMocks();
});

describe("a commit file that cannot be opened", () => {
  const editorFailure = "Failed to open editor '/bin/ed.pl': it ended at once with exit code 2: Can't locate Tk.pm";
  const folderFailure = "Failed to open folder: No such file or directory";
  it.each<[string, string, unknown, string]>([
    ["Open in Editor", "open_in_editor", editorFailure, editorFailure],
    ["Open in Editor", "open_in_editor", { code: 7 }, "Failed to open the editor"],
    ["Show in File Explorer", "show_in_file_explorer", folderFailure, folderFailure],
  ])("%s via %s shows its reason", async (label, command, failure, shown) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    useRepoStore.setState({ currentRepo: { ...useRepoStore.getState().currentRepo!, id: "r", path: "/r", name: "r" } });
    invokeMock.mockImplementation(async (cmd: string) => {
      if (cmd === command) throw failure;
      return null;
    });
    const { container } = render(
      <CommitFileTree
        files={[{ path: "a.txt", status: "M", additions: 1, deletions: 0, is_binary: false }]}
        selectedFile={null}
        collapsedFolders={new Set()}
        onSelectFile={vi.fn()}
        onToggleFolder={vi.fn()}
        isLoading={false}
      />,
    );
    fireEvent.contextMenu(container.querySelector('[data-file-path="a.txt"]')!);
    fireEvent.click(screen.getByText(label));
    await waitFor(() => expect(useRepoStore.getState().error).toBe(shown));
  });
});
