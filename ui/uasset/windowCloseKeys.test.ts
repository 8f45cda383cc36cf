import { describe, expect, it } from "vitest";
import { closesWindow } from "./windowCloseKeys";

const key = (key: string, mods: Partial<Record<"ctrlKey" | "metaKey" | "altKey" | "shiftKey" | "defaultPrevented", boolean>> = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  defaultPrevented: false,
  ...mods,
});

describe("the asset window's close keys", () => {
  it.each([
    [key("Escape"), true],
    [key("w", { ctrlKey: true }), true],
    [key("W", { ctrlKey: true }), true],
    [key("w", { metaKey: true }), true],
    [key("w"), false],
    [key("w", { ctrlKey: true, shiftKey: true }), false],
    [key("w", { ctrlKey: true, altKey: true }), false],
    [key("Escape", { defaultPrevented: true }), false],
    [key("Escape", { shiftKey: true }), false],
    [key("q", { ctrlKey: true }), false],
  ])("%o closes it: %s", (event, closes) => {
    expect(closesWindow(event)).toBe(closes);
  });
});
