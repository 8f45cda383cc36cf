// Every modal dialog takes the focus when it opens, keeps Tab inside and gives the focus back when it closes.
import { cleanup, fireEvent, render } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../i18n";
import { ConfirmDialog } from "./ConfirmDialog";
import { holdDialogFocus } from "./dialogFocus";

afterEach(cleanup);
// The test page lays nothing out: every element counts as shown.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, "getClientRects").mockReturnValue([{}] as unknown as DOMRectList);
  return () => vi.restoreAllMocks();
});

function Page({ dialog }: { dialog: (close: () => void) => React.ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        opener
      </button>
      <button type="button">behind</button>
      {open && dialog(() => setOpen(false))}
    </>
  );
}

const active = () => (document.activeElement as HTMLElement | null)?.textContent ?? document.activeElement?.getAttribute("role");
const tab = (shiftKey = false) => fireEvent.keyDown(document.activeElement ?? document.body, { key: "Tab", shiftKey });

describe("a modal dialog's focus", () => {
  it.each([
    [
      "a plain dialog",
      (close: () => void) => (
        <div ref={holdDialogFocus} role="dialog" aria-modal="true">
          <button type="button">first</button>
          <button type="button" disabled>
            off
          </button>
          <button type="button" onClick={close}>
            last
          </button>
        </div>
      ),
      "first",
    ],
    ["the confirmation dialog", (close: () => void) => <ConfirmDialog isOpen title="Sure?" message="Really?" onClose={close} onConfirm={close} />, null],
  ])("%s takes it, keeps Tab inside both ways, and gives it back", (_, dialog, first) => {
    const { getByText, getByRole } = render(<Page dialog={dialog} />);
    getByText("opener").focus();
    fireEvent.click(getByText("opener"));
    const box = getByRole("dialog");
    expect(box.contains(document.activeElement)).toBe(true);
    if (first) expect(active()).toBe(first);
    const seen = new Set<Element | null>();
    for (let i = 0; i < 12; i++) {
      tab(i % 3 === 2);
      expect(box.contains(document.activeElement), `after ${i + 1} presses`).toBe(true);
      seen.add(document.activeElement);
    }
    expect(seen.size).toBeGreaterThan(1);
    // The page behind is never reached.
    expect([...seen].some((el) => el?.textContent === "behind")).toBe(false);
    const close = [...box.querySelectorAll("button")].find((b) => /last|cancel/i.test(b.textContent ?? ""))!;
    fireEvent.click(close);
    expect(active()).toBe("opener");
  });

  it("lets only the topmost of two open dialogs walk Tab", () => {
    render(
      <div ref={holdDialogFocus} role="dialog" aria-modal="true">
        <button type="button">outer</button>
        <div ref={holdDialogFocus} role="alertdialog">
          <button type="button">inner one</button>
          <button type="button">inner two</button>
        </div>
      </div>,
    );
    for (let i = 0; i < 5; i++) {
      tab();
      expect(active()).toMatch(/^inner/);
    }
  });
});

describe("the program's dialogs", () => {
  const sources = import.meta.glob<string>(["../**/*.tsx", "!../**/*.test.tsx"], { query: "?raw", import: "default", eager: true });
  it("each modal one holds the focus", () => {
    const unheld: string[] = [];
    for (const [file, text] of Object.entries(sources)) {
      for (const match of text.matchAll(/<div\b[^>]*\brole="(?:alert)?dialog"[^>]*>/gs)) {
        const modal = /aria-modal/.test(match[0]) || match[0].includes('role="alertdialog"');
        if (modal && !match[0].includes("ref={holdDialogFocus}")) unheld.push(`${file}: ${match[0].slice(0, 80)}`);
      }
    }
    expect(unheld).toEqual([]);
    expect(Object.values(sources).filter((t) => t.includes("ref={holdDialogFocus}")).length).toBeGreaterThan(8);
  });
});
