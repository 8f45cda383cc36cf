import { describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => null));
vi.mock("./invoke", () => ({ invoke: invokeMock }));

import { isExternalLink, messageDialog, openUrl } from "./plugins";

describe("plug-in wrappers", () => {
  it("send the shell plug-in the address under `path`, and a message box its text", async () => {
    await openUrl("https://example.com");
    await messageDialog("Something failed", { title: "Quorvane" });
    expect(invokeMock.mock.calls).toEqual([
      ["plugin:shell|open", { path: "https://example.com" }],
      ["plugin:dialog|message", { message: "Something failed", title: "Quorvane" }],
    ]);
  });

  it.each([
    ["https://example.com/a", true],
    ["http://x", true],
    ["mailto:me@example.com", true],
    ["tel:+123", true],
    ["javascript:alert(1)", false],
    ["file:///etc/passwd", false],
    ["docs/readme.md", false],
  ])("%s leaves the program: %s", (url, external) => expect(isExternalLink(url)).toBe(external));
});
