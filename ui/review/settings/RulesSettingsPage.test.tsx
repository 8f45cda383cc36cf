// The rules page over the .quorvane.json commands, answered at the invoke boundary.
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import { useRepoStore } from "../../git/repoStore";
import i18n from "../../i18n";
import de from "../../i18n/locales/de.json";
import { defaultSettings, useSettingsStore } from "../../settings/settingsStore";
import { RulesSettingsPage } from "./RulesSettingsPage";

beforeEach(() => {
  invokeMock.mockReset();
  useSettingsStore.setState({ ...defaultSettings() });
  useRepoStore.setState({ currentRepo: { id: "/r", name: "demo", path: "/r" } as never });
});
afterEach(async () => {
  cleanup();
  await i18n.changeLanguage("en");
});

describe("rules page", () => {
  it("shows the back-end's message when .quorvane.json cannot be read", async () => {
    invokeMock.mockImplementation(async () => Promise.reject("Failed to parse .quorvane.json: expected value at line 1 column 1"));
    render(<RulesSettingsPage />);
    expect((await screen.findByTestId("repo-rules-error")).textContent).toBe("Failed to parse .quorvane.json: expected value at line 1 column 1");
  });

  it("adds a repository rule once, writing the whole record, and keeps the old list when the write fails", async () => {
    const writes: any[] = [];
    let failWrite = false;
    invokeMock.mockImplementation(async (cmd: string, args: any) => {
      if (cmd === "read_quorvane_config") return null;
      if (cmd === "write_quorvane_config") {
        if (failWrite) return Promise.reject("Failed to write .quorvane.json: Permission denied");
        writes.push(args.config);
      }
      return null;
    });
    render(<RulesSettingsPage />);
    const input = (await screen.findByTestId("repo-rule-input")) as HTMLInputElement;
    fireEvent.change(input, { target: { value: "  Console.log in tests is fine " } });
    fireEvent.click(screen.getByTestId("repo-rule-add"));
    await waitFor(() => expect(screen.getByTestId("repo-rules").textContent).toContain("Console.log in tests is fine"));
    expect(writes).toEqual([{ ignoreRules: ["Console.log in tests is fine"], defaultProfile: null, defaultFocusAreas: [] }]);
    fireEvent.change(screen.getByTestId("repo-rule-input"), { target: { value: "Console.log in tests is fine" } });
    fireEvent.click(screen.getByTestId("repo-rule-add"));
    expect(writes).toHaveLength(1);
    failWrite = true;
    fireEvent.change(screen.getByTestId("repo-rule-input"), { target: { value: "Another" } });
    fireEvent.click(screen.getByTestId("repo-rule-add"));
    expect((await screen.findByTestId("repo-rules-error")).textContent).toBe("Failed to write .quorvane.json: Permission denied");
  });

  it("adds a global rule trimmed and only once", () => {
    invokeMock.mockImplementation(async () => null);
    render(<RulesSettingsPage />);
    for (const text of [" No TODO flags ", "No TODO flags"]) {
      fireEvent.change(screen.getByTestId("global-rule-input"), { target: { value: text } });
      fireEvent.click(screen.getByTestId("global-rule-add"));
    }
    expect(useSettingsStore.getState().globalIgnoreRules).toEqual(["No TODO flags"]);
  });

  it("reads its texts from the current language's table, filling the dismissed count", async () => {
    invokeMock.mockImplementation(async () => null);
    useSettingsStore.setState({ dismissedSecretFindings: ["a", "b"] });
    await i18n.changeLanguage("de");
    render(<RulesSettingsPage />);
    const texts = de.settingsRules;
    expect(screen.getAllByRole("heading").map((h) => h.textContent)).toEqual([
      texts.secretDetectionTitle,
      texts.qaTemplateTitle,
      texts.globalRulesTitle,
      texts.repoRulesTitle,
    ]);
    expect(screen.getByRole("button", { name: texts.clearDismissed.replace("{{total}}", "2") })).toBeTruthy();
    expect(await screen.findByText(texts.noRepoRules)).toBeTruthy();
    expect(screen.getByTestId("rules-settings").textContent).toContain(`${texts.repoRulesDescPrefix} .quorvane.json ${texts.repoRulesDescSuffix}`);
  });
});
