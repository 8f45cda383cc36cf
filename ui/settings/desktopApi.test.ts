import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { detectEditors, openInEditor, openTerminal, showInFileExplorer } from "./desktopApi";

beforeEach(() => {
  invokeMock.mockReset();
  invokeMock.mockResolvedValue(null);
});

describe("desktop wrappers", () => {
  it.each([
    ["terminal", () => openTerminal("/r"), "open_terminal", { path: "/r" }],
    ["editors", () => detectEditors(), "detect_editors", {}],
    ["editor without a line", () => openInEditor("vscode", "/r/a.txt"), "open_in_editor", { editor: "vscode", path: "/r/a.txt" }],
    ["editor with a line", () => openInEditor("vscode", "/r/a.txt", 7), "open_in_editor", { editor: "vscode", path: "/r/a.txt", line: 7 }],
    ["file manager", () => showInFileExplorer("/r/a.txt"), "show_in_file_explorer", { path: "/r/a.txt" }],
  ])("%s", async (_, run, command, args) => {
    await run();
    expect(invokeMock).toHaveBeenCalledWith(command, args);
  });

  it("passes a failure on unchanged", async () => {
    invokeMock.mockRejectedValue("Failed to open terminal: No such file or directory");
    await expect(openTerminal("/nope")).rejects.toBe("Failed to open terminal: No such file or directory");
  });
});
