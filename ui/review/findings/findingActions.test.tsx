// The finding card's action row: the dismiss menu's entries read as they always
// have in English, come from the user's language otherwise, and each runs its
// own handler.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import i18n from "../../i18n";
import { FindingActions } from "./FindingCard";

afterEach(async () => {
  cleanup();
  await i18n.changeLanguage("en");
});

function openMenu() {
  const handlers = { onDismiss: vi.fn(), onDismissForRepo: vi.fn(), onDismissGlobal: vi.fn() };
  render(<FindingActions {...handlers} />);
  fireEvent.click(screen.getByTestId("finding-dismiss-menu"));
  const entry = (id: string) => screen.getByTestId(id).textContent;
  return { handlers, entries: ["dismiss-once", "dismiss-repo", "dismiss-global"].map(entry) };
}

describe("the finding's dismiss menu", () => {
  it("offers each way of dismissing with its hint, in the English the user knows", () => {
    expect(openMenu().entries).toEqual([
      "Dismiss this timeHide for this review only",
      "Don't flag this again (repo)Add rule to .quorvane.json",
      "Don't flag this again (global)Apply to all repositories",
    ]);
  });

  it("speaks the user's language and runs the chosen entry's handler", async () => {
    await i18n.changeLanguage("de");
    const { handlers, entries } = openMenu();
    expect(entries[1]).toBe("Nicht mehr melden (Repository)Regel zu .quorvane.json hinzufügen");
    fireEvent.click(screen.getByTestId("dismiss-repo"));
    expect(handlers.onDismissForRepo).toHaveBeenCalledOnce();
    expect(handlers.onDismiss).not.toHaveBeenCalled();
    expect(screen.queryByTestId("dismiss-global")).toBeNull();
  });
});
