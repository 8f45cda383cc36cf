import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { queueSettingsWrite } from "../settings/storage";
import { AboutPage } from "./about/AboutPage";
import { StashDialog, useStashDialog, type StashAction } from "./StashDialog";
import { resetSettingsStorage } from "../settings/testing/freshSettings";

const settle = () => act(() => new Promise((r) => setTimeout(r, 0)));
afterEach(cleanup);
beforeEach(() => {
  invokeMock.mockReset();
  resetSettingsStorage();
});

function Harness({ stash }: { stash: StashAction }) {
  const state = useStashDialog(stash);
  return (
    <>
      <button type="button" onClick={state.open}>
        open
      </button>
      <StashDialog state={state} />
    </>
  );
}

describe("stash dialog", () => {
  it("trims the message, keeps a failure open, and reopening keeps message and box but not the error", async () => {
    const stash = vi.fn<StashAction>(async () => {
      throw new Error("No local changes to save");
    });
    render(<Harness stash={stash} />);
    fireEvent.click(screen.getByText("open"));
    fireEvent.change(screen.getByPlaceholderText("Stash message (optional)"), { target: { value: "  wip  " } });
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.keyDown(screen.getByPlaceholderText("Stash message (optional)"), { key: "Enter" });
    await settle();
    expect(stash).toHaveBeenCalledWith("wip", false);
    expect(screen.getByRole("alert").textContent).toBe("No local changes to save");
    fireEvent.click(screen.getByText("Cancel"));
    expect(screen.queryByTestId("stash-dialog")).toBeNull();
    fireEvent.click(screen.getByText("open"));
    expect((screen.getByPlaceholderText("Stash message (optional)") as HTMLInputElement).value).toBe("  wip  ");
    expect((screen.getByRole("checkbox") as HTMLInputElement).checked).toBe(false);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a message of only spaces stashes without one, then closes and empties the field", async () => {
    const stash = vi.fn<StashAction>(async () => {});
    render(<Harness stash={stash} />);
    fireEvent.click(screen.getByText("open"));
    fireEvent.change(screen.getByPlaceholderText("Stash message (optional)"), { target: { value: "   " } });
    fireEvent.click(screen.getByText("Stash"));
    await settle();
    expect(stash).toHaveBeenCalledWith(undefined, true);
    expect(screen.queryByTestId("stash-dialog")).toBeNull();
    fireEvent.click(screen.getByText("open"));
    expect((screen.getByPlaceholderText("Stash message (optional)") as HTMLInputElement).value).toBe("");
  });
});

describe("about page updates", () => {
  function backend(handlers: Record<string, (args: Record<string, unknown>) => unknown>) {
    const calls: string[] = [];
    invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown>) => {
      calls.push(cmd);
      const handler = handlers[cmd];
      if (!handler) return null;
      return handler(args);
    });
    return calls;
  }

  it("shows the updater's own failure under the error row, and the check stays usable", async () => {
    backend({
      "plugin:app|version": () => "0.1.0",
      "plugin:updater|check": () => {
        throw "Updates are not available in this build";
      },
    });
    render(<AboutPage />);
    await settle();
    expect(screen.getByTestId("app-version").textContent).toBe("0.1.0");
    fireEvent.click(screen.getByTestId("check-updates"));
    await settle();
    expect(screen.getByTestId("update-error").textContent).toBe("Couldn't check for updates. Try again later.");
    expect(screen.getByTestId("update-error").getAttribute("title")).toBe("Updates are not available in this build");
    expect((screen.getByTestId("check-updates") as HTMLButtonElement).disabled).toBe(false);
  });

  it("a build without a signing key says it does not update itself and offers no install", async () => {
    backend({
      "plugin:app|version": () => "0.1.0",
      "plugin:updater|check": () => {
        throw "No update signing key is configured";
      },
    });
    render(<AboutPage />);
    await settle();
    fireEvent.click(screen.getByTestId("check-updates"));
    await settle();
    expect(screen.getByTestId("update-unsupported").textContent).toContain("This build does not update itself.");
    expect(screen.queryByText("Install & restart")).toBeNull();
    expect(screen.queryByTestId("check-updates")).toBeNull();
  });

  it.each([
    ["download", "The update could not be reached: timed out", "The update could not be downloaded. Try again later."],
    ["download", "The update was signed with another key", "The update's signature did not check out, so nothing was installed."],
    ["install", "The installed program could not be replaced", "The update was downloaded but could not be installed."],
  ])("a failed %s says which step failed (%s)", async (step, message, shown) => {
    backend({
      "plugin:app|version": () => "0.1.0",
      "plugin:updater|check": () => ({ rid: 3, currentVersion: "0.1.0", version: "0.1.1" }),
      [`plugin:updater|${step}`]: () => {
        throw message;
      },
    });
    render(<AboutPage />);
    await settle();
    fireEvent.click(screen.getByTestId("check-updates"));
    await settle();
    fireEvent.click(screen.getByText("Install & restart"));
    await settle();
    await settle();
    expect(screen.getByTestId("update-error").textContent).toBe(shown);
    expect(screen.getByTestId("update-error").getAttribute("title")).toBe(message);
  });

  it("an offered release downloads, waits for settings writes, installs, restarts", async () => {
    let release: (() => void) | undefined;
    const calls = backend({
      "plugin:app|version": () => "0.1.0",
      "plugin:updater|check": () => ({ rid: 7, currentVersion: "0.1.0", version: "0.1.1" }),
      write_settings_file: () => new Promise<void>((r) => (release = r)),
    });
    invokeMock.mockImplementationOnce(async () => "0.1.0");
    render(<AboutPage />);
    await settle();
    fireEvent.click(screen.getByTestId("check-updates"));
    await settle();
    expect(screen.getByText("Update available: 0.1.1")).toBeTruthy();
    void queueSettingsWrite("quorvane-settings", "{}");
    fireEvent.click(screen.getByText("Install & restart"));
    await settle();
    expect(calls).toContain("plugin:updater|download");
    expect(calls).not.toContain("plugin:updater|install");
    release?.();
    await settle();
    await settle();
    const order = calls.filter((c) => c.startsWith("plugin:updater|d") || c === "write_settings_file" || c === "plugin:updater|install" || c === "plugin:process|restart");
    expect(order).toEqual(["write_settings_file", "plugin:updater|download", "plugin:updater|install", "plugin:process|restart"]);
  });

  it("the notices viewer closes on the backdrop but not inside the panel", () => {
    backend({ "plugin:app|version": () => "0.1.0" });
    render(<AboutPage />);
    fireEvent.click(screen.getByTestId("open-notices"));
    fireEvent.click(screen.getByTestId("notices-text"));
    fireEvent.click(screen.getByTestId("notices-backdrop"));
    expect(screen.queryByTestId("notices-text")).toBeNull();
  });

  it("the notices read as a rendered page: headings, packages in bold, repositories as outside links, no note for developers", () => {
    backend({ "plugin:app|version": () => "0.1.0" });
    render(<AboutPage />);
    fireEvent.click(screen.getByTestId("open-notices"));
    const notices = screen.getByTestId("notices-text");
    expect(notices.querySelector("h1")?.textContent).toBe("Open-source software notices");
    expect([...notices.querySelectorAll("h2")].map((h) => h.textContent)).toEqual([
      expect.stringMatching(/^User interface \(\d+ packages\)$/),
      expect.stringMatching(/^Back-end \(\d+ packages\)$/),
    ]);
    expect([...notices.querySelectorAll("strong")].map((s) => s.textContent)).toContain("react");
    expect(notices.textContent).not.toMatch(/\*\*|^#|do not edit/m);
    const react = [...notices.querySelectorAll("li")].find((li) => li.querySelector("strong")?.textContent === "react")!;
    const link = react.querySelector("a")!;
    expect(link.getAttribute("href")).toMatch(/^https:\/\/github\.com\/[\w-]+\/react$/);
    expect(link.getAttribute("target")).toBe("_blank");
  });
});
