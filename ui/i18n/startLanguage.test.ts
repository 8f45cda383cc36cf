// The language stored at start has its table in before the page's first
// render, which waits for `textsReady`: no English frame first.
import { afterEach, describe, expect, it, vi } from "vitest";
import de from "./locales/de.json";
import he from "./locales/he.json";

afterEach(() => {
  localStorage.clear();
  vi.resetModules();
});

describe("start-up language", () => {
  it.each([
    ["de", de.toolbar.settings, "ltr"],
    ["he", he.toolbar.settings, "rtl"],
    ["en", "Settings", "ltr"],
  ])("a stored %s is ready when textsReady settles", async (code, text, dir) => {
    localStorage.setItem("quorvane-language", code);
    const { default: i18n, textsReady } = await import("./index");
    await textsReady;
    expect(i18n.language).toBe(code);
    expect(i18n.t("toolbar.settings")).toBe(text);
    expect(document.documentElement.getAttribute("dir")).toBe(dir);
  });

  it("a later switch finishes only once the new table is in", async () => {
    const { default: i18n, textsReady, setInterfaceLanguage } = await import("./index");
    await textsReady;
    await setInterfaceLanguage("de");
    expect(i18n.t("toolbar.settings")).toBe(de.toolbar.settings);
  });
});
