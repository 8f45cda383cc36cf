// The profiles page over the settings store.
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../../lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../../i18n";
import { defaultSettings, useSettingsStore } from "../../settings/settingsStore";
import { ProfilesPage } from "./ProfilesPage";

beforeEach(() => useSettingsStore.setState({ ...defaultSettings() }));
afterEach(cleanup);

describe("profiles page", () => {
  it("lists the five built-ins with Standard as default; editing Deep Review keeps its id and offers Reset to Original", () => {
    render(<ProfilesPage />);
    const cards = screen.getAllByTestId(/^profile-card-/).map((c) => c.dataset.testid);
    expect(cards).toEqual(["quick", "standard", "deep", "security", "performance"].map((id) => `profile-card-${id}`));
    expect(screen.getByTestId("profile-card-standard").textContent).toContain("Default");
    fireEvent.click(within(screen.getByTestId("profile-card-deep")).getByTestId("profile-edit"));
    expect(screen.queryByTestId("profile-reset-original")).toBeNull();
    fireEvent.change(screen.getByTestId("profile-name"), { target: { value: "Deep Review!" } });
    expect(screen.getByTestId("profile-reset-original")).toBeTruthy();
    fireEvent.click(screen.getByTestId("profile-save"));
    const deep = useSettingsStore.getState().customReviewProfiles.find((p) => p.id === "deep")!;
    expect(deep).toMatchObject({ name: "Deep Review!", isBuiltIn: true });
  });

  it("creates a profile, makes it default, and deleting it makes Standard the default again", () => {
    render(<ProfilesPage />);
    fireEvent.click(screen.getByTestId("profile-add"));
    const save = screen.getByTestId("profile-save") as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(screen.getByTestId("profile-name"), { target: { value: " Mine " } });
    fireEvent.change(screen.getByTestId("profile-description"), { target: { value: "Mine only" } });
    fireEvent.change(screen.getByTestId("profile-instructions"), { target: { value: "- look at naming" } });
    fireEvent.click(save);
    const mine = useSettingsStore.getState().customReviewProfiles.find((p) => p.name === "Mine")!;
    expect(mine.id).toMatch(/^custom-\d+$/);
    const card = screen.getByTestId(`profile-card-${mine.id}`);
    fireEvent.click(within(card).getByTestId("profile-set-default"));
    expect(useSettingsStore.getState().defaultReviewProfile).toBe(mine.id);
    fireEvent.click(within(card).getByTestId("profile-delete"));
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(useSettingsStore.getState().defaultReviewProfile).toBe("standard");
  });
});
