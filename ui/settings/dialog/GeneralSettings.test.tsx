// The editor choice offers what this machine has: detected editors only, plus the one the
// user chose before (marked as not found) so a saved choice is never silently replaced.
import { cleanup, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { defaultSettings, useSettingsStore } from "../settingsStore";
import { GeneralSettings } from "./GeneralSettings";

const known = [
  ["vscode", "VS Code", "code"],
  ["sublime", "Sublime Text", "subl"],
  ["atom", "Atom", "atom"],
  ["notepadpp", "Notepad++", "notepad++"],
] as const;

function answerEditors(installed: string[]) {
  invokeMock.mockImplementation(async (cmd: string) => {
    if (cmd === "detect_editors")
      return known.map(([id, name, command]) => ({ id, name, command, installed: installed.includes(id) }));
    return null;
  });
}

const editorOptions = () =>
  [...(document.getElementById("settings-editor") as HTMLSelectElement).options].map((o) => o.value);

beforeEach(() => {
  invokeMock.mockReset();
  useSettingsStore.setState({ ...defaultSettings, externalEditor: "auto" });
});
afterEach(cleanup);

describe("editor detection on the general page", () => {
  it("lists and offers only the editors found", async () => {
    answerEditors(["sublime"]);
    render(<GeneralSettings />);
    const detected = screen.getByTestId("detected-editors");
    await waitFor(() => expect(within(detected).getByText("Sublime Text")).toBeTruthy());
    expect(within(detected).queryByText("Atom")).toBeNull();
    expect(within(detected).queryByText("Notepad++")).toBeNull();
    expect(editorOptions()).toEqual(["auto", "sublime", "custom"]);
  });

  it("says so when no known editor is found, and keeps a saved choice selectable", async () => {
    answerEditors([]);
    useSettingsStore.setState({ externalEditor: "atom" });
    render(<GeneralSettings />);
    await waitFor(() => expect(screen.getByText("None of the known editors was found on your PATH.")).toBeTruthy());
    expect(editorOptions()).toEqual(["auto", "atom", "custom"]);
    expect(screen.getByRole("option", { name: /Atom \(/ })).toBeTruthy();
  });
});
