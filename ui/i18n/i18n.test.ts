import { beforeEach, describe, expect, it } from "vitest";
import i18n, { addTextTable, LANGUAGE_STORAGE_KEY, isRtlLanguage, languages } from "./index";
import en from "./locales/en.json";
import zhCN from "./locales/zh-CN.json";

const root = document.documentElement;

function preferLanguages(list: string[]): void {
  Object.defineProperty(navigator, "languages", { value: list, configurable: true });
  Object.defineProperty(navigator, "language", { value: list[0] ?? "", configurable: true });
}

// A small plural key in three tables, as the asset views' keys are.
addTextTable("en", { test: { items_one: "{{count}} item", items_other: "{{count}} items" } });
addTextTable("ru", { test: { items_one: "ru-one {{count}}", items_other: "ru-other {{count}}" } });
addTextTable("ar", { test: { items_one: "ar-one {{count}}", items_other: "ar-other {{count}}" } });
addTextTable("fr", { test: { items_one: "fr-one {{count}}", items_other: "fr-other {{count}}" } });
addTextTable("de", { toolbar: { fetch: "Abrufen" } });

describe("language table", () => {
  it("lists the fifteen languages and marks exactly ar, fa, he as right to left", () => {
    expect(languages.map((l) => l.code)).toEqual([
      "en", "zh-CN", "zh-TW", "ja", "ko", "pt-BR", "de", "fr", "es", "ru", "tr", "no", "ar", "fa", "he",
    ]);
    expect(languages.filter((l) => l.rtl).map((l) => l.code)).toEqual(["ar", "fa", "he"]);
    expect(isRtlLanguage("ar-EG")).toBe(false);
  });

  it("has no empty English text", () => {
    const leaves = (value: unknown): unknown[] =>
      value !== null && typeof value === "object" ? Object.values(value).flatMap(leaves) : [value];
    const texts = leaves(en);
    expect(texts.every((t) => typeof t === "string" && t.length > 0)).toBe(true);
  });
});

describe("language choice at start", () => {
  beforeEach(() => localStorage.clear());

  const cases = [
    { name: "nothing stored, web view prefers de-DE", stored: null, prefers: ["de-DE", "en"], lang: "de-DE", fetch: "Abrufen" },
    { name: "a stored code without a table", stored: "xx", prefers: ["de"], lang: "xx", fetch: "Fetch" },
    { name: "an empty stored value is ignored", stored: "", prefers: ["de"], lang: "de", fetch: "Abrufen" },
    { name: "lower-case region is made canonical", stored: "zh-cn", prefers: [], lang: "zh-CN", fetch: zhCN.toolbar.fetch },
    { name: "nb-NO has no table of its own or of nb", stored: null, prefers: ["nb-NO"], lang: "nb-NO", fetch: "Fetch" },
    { name: "markup is never taken as a code", stored: "<b>x</b>", prefers: ["fr"], lang: "fr", fetch: "Fetch" },
  ];
  it.each(cases)("$name", async ({ stored, prefers, lang, fetch }) => {
    if (stored !== null) localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    preferLanguages(prefers);
    await i18n.changeLanguage();
    expect(i18n.language).toBe(lang);
    expect(root.getAttribute("lang")).toBe(lang);
    expect(root.getAttribute("dir")).toBe("ltr");
    expect(i18n.t("toolbar.fetch")).toBe(fetch);
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe(lang);
  });
});

describe("direction follows the chosen language", () => {
  it.each([
    ["ar", "rtl"], ["fa", "rtl"], ["he", "rtl"], ["de", "ltr"], ["en", "ltr"],
  ])("%s sets dir %s", async (code, dir) => {
    await i18n.changeLanguage(code);
    expect(root.getAttribute("dir")).toBe(dir);
    expect(root.getAttribute("lang")).toBe(code);
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe(code);
  });
});

describe("lookup", () => {
  it.each([
    ["en", 1, "1 item"],
    ["en", 0, "0 items"],
    ["en", 2, "2 items"],
    ["ru", 1, "ru-one 1"],
    ["ru", 3, "ru-other 3"],
    ["ru", 5, "ru-other 5"],
    ["ar", 0, "ar-other 0"],
    ["ar", 2, "ar-other 2"],
    ["ar", 11, "ar-other 11"],
    ["ar", 1, "ar-one 1"],
    ["fr", 0, "fr-one 0"],
    ["de", 3, "3 items"],
  ])("%s with count %d gives %s", async (code, count, text) => {
    await i18n.changeLanguage(code);
    expect(i18n.t("test.items", { count })).toBe(text);
  });

  it("keeps single-form counted texts and fills placeholders", async () => {
    await i18n.changeLanguage("en");
    expect(i18n.t("diff.files", { count: 1 })).toBe("1 file(s)");
    expect(i18n.t("diff.files", { count: 3 })).toBe("3 file(s)");
    expect(i18n.t("statusBar.aiProvider", { provider: "<b>Claude</b>" })).toBe("AI: <b>Claude</b>");
    expect(i18n.t("dialogs.revertMessage", { hash: "abc1234" })).toBe(
      "Create a new commit that undoes abc1234: '{{message}}'?",
    );
    expect(i18n.t("dialogs.revertMessage", { hash: "abc1234", message: undefined })).toBe(
      "Create a new commit that undoes abc1234: ''?",
    );
  });

  it("uses the language part's table, then English, then the key path itself", async () => {
    await i18n.changeLanguage("de-AT");
    expect(i18n.t("toolbar.fetch")).toBe("Abrufen");
    expect(i18n.t("toolbar.push")).toBe("Push");
    expect(i18n.t("nowhere.toBeFound")).toBe("nowhere.toBeFound");
  });
});
