import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => null));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { ConfirmDialog, type ConfirmDialogProps } from "./ConfirmDialog";
import { ContextMenu, type ContextMenuItem } from "./ContextMenu";
import { MarkdownView } from "./MarkdownView";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("ContextMenu", () => {
  function openMenu(items: ContextMenuItem[]) {
    const onClose = vi.fn();
    render(<ContextMenu items={items} position={{ x: 10, y: 10 }} onClose={onClose} />);
    return onClose;
  }

  it("runs a chosen item and then closes", () => {
    const order: string[] = [];
    const onClose = openMenu([{ label: "Copy", onClick: () => order.push("click") }]);
    onClose.mockImplementation(() => order.push("close"));
    fireEvent.click(screen.getByText("Copy"));
    expect(order).toEqual(["click", "close"]);
  });

  it("neither runs nor closes on a disabled item, a separator or a submenu row", () => {
    const run = vi.fn();
    const onClose = openMenu([
      { label: "Nope", disabled: true, onClick: run },
      { type: "separator" },
      { type: "submenu", label: "Reset", items: [{ label: "Soft", onClick: run }] },
    ]);
    fireEvent.click(screen.getByText("Nope"));
    fireEvent.click(screen.getByText("Reset"));
    fireEvent.click(screen.getByRole("separator"));
    expect(run).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it("closes on Escape without running anything", () => {
    const run = vi.fn();
    const onClose = openMenu([{ label: "Copy", onClick: run }]);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(run).not.toHaveBeenCalled();
  });

  it("ignores the press that opened it, then closes on a press outside", () => {
    vi.useFakeTimers();
    const onClose = openMenu([{ label: "Copy", onClick: () => {} }]);
    fireEvent.mouseDown(document.body);
    expect(onClose).not.toHaveBeenCalled();
    act(() => vi.runAllTimers());
    fireEvent.mouseDown(screen.getByText("Copy"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.body);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("opens a submenu on hover, whose item closes the whole menu", () => {
    const soft = vi.fn();
    const onClose = openMenu([
      { type: "submenu", label: "Reset", items: [{ label: "Soft", onClick: soft }, { type: "submenu", label: "Deeper" }] },
      { type: "submenu", label: "Off", disabled: true, items: [{ label: "Hidden" }] },
    ]);
    fireEvent.mouseEnter(screen.getByText("Off").closest("div[role=menuitem]")!.parentElement!);
    expect(screen.queryByText("Hidden")).toBeNull();
    fireEvent.mouseEnter(screen.getByText("Reset").closest("div[role=menuitem]")!.parentElement!);
    expect(screen.queryByText("Deeper")).toBeNull();
    fireEvent.click(screen.getByText("Soft"));
    expect(soft).toHaveBeenCalled();
    expect(onClose).toHaveBeenCalled();
  });
});

describe("ConfirmDialog", () => {
  function openDialog(props: Partial<ConfirmDialogProps> = {}) {
    const onClose = vi.fn();
    const onConfirm = vi.fn();
    const view = render(
      <ConfirmDialog isOpen title="Delete" message="Sure?" onClose={onClose} onConfirm={onConfirm} {...props} />,
    );
    return { onClose, onConfirm, view };
  }

  it.each([
    ["", false],
    ["nope", false],
    [" reset", false],
    ["reset ", false],
    ["RESET", true],
    ["Reset", true],
  ])("critical with %j typed may confirm: %s", (typed, enabled) => {
    const { onConfirm, onClose } = openDialog({ variant: "critical", confirmationWord: "reset" });
    fireEvent.change(screen.getByPlaceholderText("reset"), { target: { value: typed } });
    const button = screen.getByText("I understand, proceed") as HTMLButtonElement;
    expect(button.disabled).toBe(!enabled);
    fireEvent.click(button);
    expect(onConfirm).toHaveBeenCalledTimes(enabled ? 1 : 0);
    expect(onClose).toHaveBeenCalledTimes(enabled ? 1 : 0);
  });

  it("shows the default word between the prompt's parts and as placeholder", () => {
    openDialog({ variant: "critical" });
    expect(screen.getByText("confirm", { selector: "span" }).parentElement!.textContent).toBe("Type confirm to confirm:");
    expect(screen.getByPlaceholderText("confirm")).toBeTruthy();
  });

  it("a danger dialog is enabled at once with Confirm", () => {
    const { onConfirm } = openDialog({ variant: "danger" });
    fireEvent.click(screen.getByText("Confirm"));
    expect(onConfirm).toHaveBeenCalled();
  });

  it("Escape closes only the confirmation when open, and passes by when closed", () => {
    const beneath = vi.fn();
    window.addEventListener("keydown", beneath);
    const { onClose, view } = openDialog();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(beneath).not.toHaveBeenCalled();
    view.rerender(<ConfirmDialog isOpen={false} title="t" message="m" onClose={onClose} onConfirm={() => {}} />);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(beneath).toHaveBeenCalledTimes(1);
    window.removeEventListener("keydown", beneath);
  });

  it("closes on the backdrop but not on a click inside the box", () => {
    const { onClose } = openDialog();
    fireEvent.click(screen.getByRole("dialog"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId("confirm-backdrop"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("starts empty again after it was closed", () => {
    const { view, onClose } = openDialog({ variant: "critical" });
    fireEvent.change(screen.getByPlaceholderText("confirm"), { target: { value: "confirm" } });
    view.rerender(<ConfirmDialog isOpen={false} variant="critical" title="t" message="m" onClose={onClose} onConfirm={() => {}} />);
    view.rerender(<ConfirmDialog isOpen variant="critical" title="t" message="m" onClose={onClose} onConfirm={() => {}} />);
    expect((screen.getByText("I understand, proceed") as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("MarkdownView", () => {
  it("shows raw HTML as text, tag and all", () => {
    const { container } = render(<MarkdownView content={'Hello <img src=x onerror="alert(1)"> <b>bold</b>'} />);
    expect(container.querySelector("img")).toBeNull();
    expect(container.querySelector("b")).toBeNull();
    expect(container.textContent).toContain('<img src=x onerror="alert(1)">');
  });

  it("empties addresses outside the safe schemes; outside links open in a new window, others stay put", () => {
    render(<MarkdownView content={"[bad](javascript:alert(1)) [good](https://example.com/a) [rel](docs/x.md)"} />);
    expect(screen.getByText("bad").getAttribute("href")).toBe("");
    const good = screen.getByText("good");
    expect(good.getAttribute("href")).toBe("https://example.com/a");
    expect(good.getAttribute("target")).toBe("_blank");
    expect(good.getAttribute("rel")).toBe("noopener noreferrer");
    // The shell plug-in's page script takes outside links; the view leaves them alone.
    // Like that script, a listener on the document sees each click after the view and
    // keeps the test's DOM from opening the address.
    const leftAlone: boolean[] = [];
    const takeLink = (event: Event) => {
      leftAlone.push(!event.defaultPrevented);
      event.preventDefault();
    };
    document.addEventListener("click", takeLink);
    try {
      for (const label of ["good", "rel", "bad"]) fireEvent.click(screen.getByText(label));
    } finally {
      document.removeEventListener("click", takeLink);
    }
    expect(leftAlone).toEqual([true, false, false]);
  });

  it.each([
    ["a one-line fence with a language", "```ts\nconst a = 1;\n```", "block", "ts"],
    ["a one-line fence without a language", "```\nplain\n```", "inline", null],
    ["a several-line fence without a language", "```\none\ntwo\n```", "block", "text"],
    ["an info word cut at its first other character", "```c++\nint a;\n```", "block", "c"],
    ["an unknown language", "```klingon\nqapla\n```", "block", "klingon"],
  ])("%s", (_, source, kind, label) => {
    const { container } = render(<MarkdownView content={source} />);
    const block = container.querySelector("[data-testid=code-block]");
    if (kind === "inline") {
      expect(block).toBeNull();
      expect(container.querySelector("code")!.textContent).toBe("plain");
      return;
    }
    expect(block).not.toBeNull();
    expect(block!.querySelector("span.font-mono")!.textContent).toBe(label);
  });

  it("keeps the container class and tables, task lists and strikethrough", () => {
    const { container } = render(
      <MarkdownView className="extra" content={"| a | b |\n|---|---|\n| 1 | 2 |\n\n- [x] done\n\n~~gone~~"} />,
    );
    expect(container.firstElementChild!.className).toBe("markdown-content extra");
    expect(container.querySelectorAll("td")).toHaveLength(2);
    expect((container.querySelector("input[type=checkbox]") as HTMLInputElement).checked).toBe(true);
    expect(container.querySelector("del")!.textContent).toBe("gone");
  });

  it("keeps 18 and 16 px headings in compact mode while the body shrinks to 12 px", () => {
    const { container } = render(<MarkdownView compact content={"# One\n\n## Two\n\n### Three\n\ntext"} />);
    expect(container.querySelector("h1")!.className).toContain("text-[18px]");
    expect(container.querySelector("h2")!.className).toContain("text-[16px]");
    expect(container.querySelector("h3")!.className).toContain("text-[12px]");
    expect(container.querySelector("p")!.className).toContain("text-[12px]");
  });
});

describe("CodeBlock copy", () => {
  it("confirms for 2 seconds from the first click, and logs a refused clipboard", async () => {
    vi.useFakeTimers();
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText } });
    render(<MarkdownView content={"```ts\nconst a = 1;\n```"} />);
    await act(async () => fireEvent.click(screen.getByTitle("Copy code")));
    expect(writeText).toHaveBeenCalledWith("const a = 1;");
    expect(screen.getByText("Copied!")).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(1500));
    await act(async () => fireEvent.click(screen.getByTitle("Copy code")));
    await act(async () => vi.advanceTimersByTime(600));
    expect(screen.getByText("Copy")).toBeTruthy();

    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    writeText.mockRejectedValueOnce(new Error("denied"));
    await act(async () => fireEvent.click(screen.getByTitle("Copy code")));
    expect(error).toHaveBeenCalledWith("Failed to copy:", expect.any(Error));
    expect(screen.getByText("Copy")).toBeTruthy();
  });
});
