// The settings dialog opens on the tab asked for without drawing another page
// first, remembers its last tab while the program runs, and keeps a page that
// fails inside the page's own place.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => null));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));
const drawn = vi.hoisted(() => ({ pages: [] as string[], profilesFail: false }));
vi.mock("../ai/AiSettingsPage", () => ({
  AiSettingsPage: () => {
    drawn.pages.push("ai");
    return <div>ai page</div>;
  },
}));
vi.mock("../review/settings/ProfilesPage", () => ({
  ProfilesPage: () => {
    drawn.pages.push("profiles");
    if (drawn.profilesFail) throw new Error("customReviewProfiles.map is not a function");
    return <div data-testid="profiles-ok">profiles page</div>;
  },
}));

import "../i18n";
import { SettingsModal } from "../settings/dialog/SettingsModal";
import { resetSettingsTab } from "../settings/testing/freshSettings";

beforeEach(() => {
  resetSettingsTab();
  drawn.pages = [];
  drawn.profilesFail = false;
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const shownTab = () => screen.getByRole("tab", { selected: true }).getAttribute("data-settings-tab");

describe("choosing the tab", () => {
  it("opens directly on the requested tab, never drawing the first one on the way", () => {
    render(<SettingsModal isOpen onClose={() => {}} initialTab="profiles" />);
    expect(shownTab()).toBe("profiles");
    expect(drawn.pages).not.toContain("ai");
  });

  it("remembers the last tab across closing (the dialog unmounts) and follows a new request", () => {
    const view = render(<SettingsModal isOpen onClose={() => {}} />);
    expect(shownTab()).toBe("ai");
    fireEvent.click(screen.getByRole("tab", { name: /Review Profiles/ }));
    view.unmount();
    drawn.pages = [];

    const again = render(<SettingsModal isOpen onClose={() => {}} />);
    expect(shownTab()).toBe("profiles");
    expect(drawn.pages).not.toContain("ai");
    again.rerender(<SettingsModal isOpen onClose={() => {}} initialTab="ai" />);
    expect(shownTab()).toBe("ai");
    again.rerender(<SettingsModal isOpen={false} onClose={() => {}} initialTab="ai" />);
    again.rerender(<SettingsModal isOpen onClose={() => {}} />);
    expect(shownTab()).toBe("ai");
  });
});

describe("a page that fails", () => {
  it("shows its fault in the page's place with a retry; the tabs keep working", () => {
    drawn.profilesFail = true;
    render(<SettingsModal isOpen onClose={() => {}} initialTab="profiles" />);
    expect(screen.getByTestId("view-failed-settings-profiles").textContent).toContain("customReviewProfiles.map is not a function");

    fireEvent.click(screen.getByRole("tab", { name: /AI Providers/ }));
    expect(screen.getByText("ai page")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: /Review Profiles/ }));
    expect(screen.getByTestId("view-failed-settings-profiles")).toBeTruthy();

    drawn.profilesFail = false;
    fireEvent.click(screen.getByTestId("view-retry"));
    expect(screen.getByTestId("profiles-ok")).toBeTruthy();
  });
});
