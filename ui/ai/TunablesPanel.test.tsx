// The effort panel over the real settings store: presets, the custom seed,
// typed values and the fields each provider offers.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../i18n";
import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { TunablesPanel } from "./TunablesPanel";
import { resolveTunables } from "./tunables";

const stored = (id: string) => useSettingsStore.getState().providerTunables[id] ?? {};
const pressed = () => screen.getAllByRole("button").filter((b) => b.getAttribute("aria-pressed") === "true").map((b) => b.textContent);
const fieldIds = () => [...document.querySelectorAll("[data-testid^=tunable-]")].map((el) => el.getAttribute("data-testid"));
const type = (field: string, value: string) => fireEvent.change(screen.getByTestId(`tunable-${field}`), { target: { value } });

beforeEach(() => useSettingsStore.setState({ ...defaultSettings() }));
afterEach(cleanup);

describe("effort panel", () => {
  it("seeds custom once, keeps typed values across a preset choice and edits each kind of field", () => {
    render(<TunablesPanel providerId="claude-api" />);
    expect(pressed()).toEqual(["Balanced"]);
    expect(screen.getByTestId("effort-description").textContent).toBe("Adaptive thinking with default effort, 4K output tokens, up to 12 exploration steps.");
    expect(fieldIds()).toEqual([]);

    fireEvent.click(screen.getByTestId("effort-custom"));
    expect(stored("claude-api")).toEqual({ effortPreset: "custom", maxOutputTokens: 4096, maxTurns: 12 });
    expect(fieldIds()).toEqual(["tunable-effort", "tunable-thinking", "tunable-maxOutputTokens", "tunable-maxTurns", "tunable-timeoutSec"]);
    expect(screen.getByTestId("effort-description").textContent).toContain("Manual control.");

    type("maxTurns", "40");
    type("timeoutSec", "abc"); // not a number: ignored
    type("maxOutputTokens", ""); // emptied: removed
    fireEvent.change(screen.getByTestId("tunable-effort"), { target: { value: "xhigh" } });
    fireEvent.click(screen.getByTestId("tunable-thinking"));
    expect(resolveTunables("claude-api")).toEqual({ preset: "custom", maxTurns: 40, effort: "xhigh", thinking: false });
    fireEvent.click(screen.getByTestId("tunable-thinking"));
    fireEvent.change(screen.getByTestId("tunable-effort"), { target: { value: "" } });
    expect(resolveTunables("claude-api")).toEqual({ preset: "custom", maxTurns: 40 });

    fireEvent.click(screen.getByTestId("effort-thorough"));
    expect(pressed()).toEqual(["Thorough"]);
    expect(resolveTunables("claude-api")).toMatchObject({ preset: "thorough", maxTurns: 24, maxOutputTokens: 16384 });
    fireEvent.click(screen.getByTestId("effort-custom"));
    expect((screen.getByTestId("tunable-maxTurns") as HTMLInputElement).value).toBe("40");
  });

  it.each([
    ["claude-cli", false, true, ["tunable-maxTurns", "tunable-timeoutSec"], { maxTurns: 30, timeoutSec: 600 }, "Up to 30 exploration steps, 10 min limit. This is the default."],
    ["gemini", false, false, ["tunable-thinkingBudget", "tunable-temperature", "tunable-maxOutputTokens", "tunable-timeoutSec"], { maxOutputTokens: 4096, maxTurns: 12 }, "Model-default thinking, 4K output tokens, up to 12 exploration steps."],
    ["4f1c-custom", true, true, ["tunable-temperature", "tunable-maxOutputTokens", "tunable-maxTurns", "tunable-timeoutSec"], { maxOutputTokens: 4096, timeoutSec: 60 }, "Up to 4K output tokens. This is the default."],
  ])("%s (custom provider %s, repo-aware %s) offers its own fields, seed and description", (id, isCustom, agentic, fields, seed, description) => {
    useSettingsStore.setState({ agenticReviewEnabled: agentic });
    render(<TunablesPanel providerId={id} isCustom={isCustom} />);
    expect(screen.getByTestId("effort-description").textContent).toBe(description);
    fireEvent.click(screen.getByTestId("effort-custom"));
    expect(stored(id)).toEqual({ effortPreset: "custom", ...seed });
    expect(fieldIds()).toEqual(fields);
  });

  it("counts stored fields without a preset as custom, and drops max turns when repo-aware reviews are off, and shows nothing for a provider without fields", () => {
    useSettingsStore.setState({ providerTunables: { openai: { temperature: 0.2 } } });
    render(<TunablesPanel providerId="openai" />);
    expect(pressed()).toEqual(["Custom"]);
    expect((screen.getByTestId("tunable-temperature") as HTMLInputElement).value).toBe("0.2");
    cleanup();
    useSettingsStore.setState({ agenticReviewEnabled: false });
    render(<TunablesPanel providerId="claude-cli" />);
    fireEvent.click(screen.getByTestId("effort-custom"));
    expect(fieldIds()).toEqual(["tunable-timeoutSec"]);
    cleanup();
    expect(render(<TunablesPanel providerId="unknown-built-in" />).container.innerHTML).toBe("");
  });
});
