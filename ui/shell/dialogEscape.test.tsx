// Escape cancels the topmost dialog wherever the focus is in the window, and
// leaves the ones under it (and everything else) alone.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => null));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { ConfirmDialog } from "../controls/ConfirmDialog";
import { ContextMenu } from "../controls/ContextMenu";
import { CustomProviderDialog } from "../ai/CustomProviderDialog";
import { DiscardFileDialog } from "../git-ops/local-changes/LocalChangesDialogs";
import { DivergedPullDialog } from "../git-ops/toolbar/DivergedPullDialog";
import { DeleteBranchDialog, RenameBranchDialog } from "../git-ops/sidebar/SidebarDialogs";
import { StashViewer } from "../git-ops/sidebar/StashViewer";
import { CommitDialogs } from "../git/history/CommitDialogs";
import { SettingsModal } from "../settings/dialog/SettingsModal";
import { StashDialog, type StashDialogState } from "./StashDialog";

afterEach(cleanup);

const commit = { hash: "a".repeat(40), shortHash: "aaaaaaa", message: "m", author: "A", authorEmail: "a@x", date: "", parents: [] };

function stashState(close: () => void, stashing = false): StashDialogState {
  return { isOpen: true, message: "", includeUntracked: false, error: null, stashing, open() {}, close, setMessage() {}, setIncludeUntracked() {}, submit: async () => {} };
}

const dialogs: [string, (close: () => void) => ReactElement][] = [
  ["confirmation", (close) => <ConfirmDialog isOpen title="t" message="m" onClose={close} onConfirm={() => {}} />],
  ["critical confirmation", (close) => <ConfirmDialog isOpen variant="critical" title="t" message="m" onClose={close} onConfirm={() => {}} />],
  ["working-tree confirmation", (close) => <DiscardFileDialog inTheWay={[]} path="a/b.txt" busy={false} onCancel={close} onConfirm={() => {}} />],
  ["diverged pull", (close) => <DivergedPullDialog gitText="fatal" onMerge={() => {}} onRebase={() => {}} onCancel={close} />],
  ["sidebar confirmation", (close) => <DeleteBranchDialog dialog={{ kind: "deleteBranch", branch: "nc/x" }} onClose={close} />],
  ["sidebar input", (close) => <RenameBranchDialog dialog={{ kind: "renameBranch", branch: "nc/x" }} onClose={close} />],
  ["commit", (close) => <CommitDialogs dialog={{ kind: "revert", commit }} onClose={close} />],
  ["stash", (close) => <StashDialog state={stashState(close)} />],
  ["stash viewer", (close) => <StashViewer index={0} message="m" onClose={close} />],
  ["custom provider", (close) => <CustomProviderDialog isOpen onClose={close} onSave={() => {}} />],
  ["settings", (close) => <SettingsModal isOpen onClose={close} />],
];

function pressEscapeOutsideFields() {
  const button = screen.getAllByRole("button")[0];
  button.focus();
  fireEvent.keyDown(button, { key: "Escape" });
}

describe("Escape in a dialog", () => {
  it.each(dialogs)("cancels the %s dialog with the focus outside its text field", (_kind, draw) => {
    const close = vi.fn();
    render(draw(close));
    pressEscapeOutsideFields();
    expect(close).toHaveBeenCalledTimes(1);
  });

  it("cancels from inside the text field too, once", () => {
    const close = vi.fn();
    render(<RenameBranchDialog dialog={{ kind: "renameBranch", branch: "main" }} onClose={close} />);
    fireEvent.keyDown(screen.getByTestId("dialog-name"), { key: "Escape" });
    expect(close).toHaveBeenCalledTimes(1);
  });

  it("does nothing while the dialog's action runs (Cancel is disabled then)", () => {
    const close = vi.fn();
    render(<DiscardFileDialog inTheWay={[]} path="a" busy onCancel={close} onConfirm={() => {}} />);
    pressEscapeOutsideFields();
    render(<StashDialog state={stashState(close, true)} />);
    pressEscapeOutsideFields();
    expect(close).not.toHaveBeenCalled();
  });

  it("closes only the topmost layer: a confirmation over settings, a menu over a dialog", () => {
    const closeSettings = vi.fn();
    const closeConfirm = vi.fn();
    const view = render(
      <>
        <SettingsModal isOpen onClose={closeSettings} />
      </>,
    );
    view.rerender(
      <>
        <SettingsModal isOpen onClose={closeSettings} />
        <ConfirmDialog isOpen title="t" message="m" onClose={closeConfirm} onConfirm={() => {}} />
      </>,
    );
    pressEscapeOutsideFields();
    expect([closeConfirm.mock.calls.length, closeSettings.mock.calls.length]).toEqual([1, 0]);

    cleanup();
    const closeDialog = vi.fn();
    const closeMenu = vi.fn();
    const withMenu = render(<DivergedPullDialog gitText="x" onMerge={() => {}} onRebase={() => {}} onCancel={closeDialog} />);
    withMenu.rerender(
      <>
        <DivergedPullDialog gitText="x" onMerge={() => {}} onRebase={() => {}} onCancel={closeDialog} />
        <ContextMenu items={[{ label: "Copy" }]} position={{ x: 1, y: 1 }} onClose={closeMenu} />
      </>,
    );
    pressEscapeOutsideFields();
    expect([closeMenu.mock.calls.length, closeDialog.mock.calls.length]).toEqual([1, 0]);
  });

  it("leaves the key to the rest of the window once no dialog is open", () => {
    const beneath = vi.fn();
    window.addEventListener("keydown", beneath);
    const view = render(<ConfirmDialog isOpen title="t" message="m" onClose={() => {}} onConfirm={() => {}} />);
    pressEscapeOutsideFields();
    expect(beneath).not.toHaveBeenCalled();
    view.unmount();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(beneath).toHaveBeenCalledTimes(1);
    window.removeEventListener("keydown", beneath);
  });
});

describe("the footer of a dialog", () => {
  it("wraps rather than letting a busy button shrink over Cancel", () => {
    render(<DiscardFileDialog inTheWay={[]} path="a" busy onCancel={() => {}} onConfirm={() => {}} />);
    const footer = screen.getByTestId("modal-footer");
    expect(footer.className).toContain("flex-wrap");
    for (const button of footer.querySelectorAll("button")) expect(button.className).toMatch(/shrink-0.*whitespace-nowrap|whitespace-nowrap.*shrink-0/);
  });
});
