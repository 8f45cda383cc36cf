// The fourteen translated tables against the English one: the same key paths,
// the same placeholders in each text, no empty or marked-up text; and a
// counted text takes the form its language's plural rules call for.
import { describe, expect, it } from "vitest";
import i18n, { languages, type TextTable } from "./index";

const textTables: Record<string, TextTable> = Object.fromEntries(
  Object.entries(import.meta.glob<TextTable>("./locales/*.json", { import: "default", eager: true })).map(
    ([path, table]) => [path.slice("./locales/".length, -".json".length), table],
  ),
);

const PLURAL = /_(one|other)$/;

/** Every text of a table under its key path ("section.key", "section.group.key"). */
function flatten(table: TextTable, prefix = ""): Map<string, string | TextTable> {
  const out = new Map<string, string | TextTable>();
  for (const [key, value] of Object.entries(table)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (typeof value === "string" || value === null || typeof value !== "object") out.set(path, value);
    else for (const [inner, text] of flatten(value, path)) out.set(inner, text);
  }
  return out;
}

function placeholders(text: string): string[] {
  return [...new Set(text.match(/\{\{[^}]*\}\}/g) ?? [])].sort();
}

const english = flatten(textTables.en);
const pluralBases = [...new Set([...english.keys()].filter((k) => PLURAL.test(k)).map((k) => k.replace(PLURAL, "")))];
const translated = languages.map((l) => l.code).filter((code) => code !== "en");

function hasOneCategory(code: string): boolean {
  return new Intl.PluralRules(code).resolvedOptions().pluralCategories.includes("one");
}

/** The English key paths a table must hold: a language without a "one" category needs no `_one` form. */
function requiredPaths(code: string): Set<string> {
  const required = new Set<string>();
  for (const path of english.keys()) {
    if (path.endsWith("_one") && !hasOneCategory(code)) continue;
    required.add(path);
  }
  return required;
}

describe.each(translated)("text table %s", (code) => {
  const table = flatten(textTables[code]);

  it("holds exactly the English key paths", () => {
    const required = requiredPaths(code);
    const missing = [...required].filter((path) => !table.has(path));
    const extra = [...table.keys()].filter((path) => !english.has(path));
    expect({ missing, extra }).toEqual({ missing: [], extra: [] });
  });

  it("keeps every text's placeholders and leaves none empty or marked up", () => {
    const wrong: string[] = [];
    for (const [path, text] of table) {
      const source = english.get(path);
      if (typeof text !== "string" || text.trim() === "" || /<\/?[a-z][^>]*>/i.test(text)) {
        wrong.push(`${path}: ${JSON.stringify(text)}`);
      } else if (typeof source === "string" && placeholders(text).join() !== placeholders(source).join()) {
        wrong.push(`${path}: ${placeholders(text).join()} instead of ${placeholders(source).join()}`);
      }
    }
    expect(wrong).toEqual([]);
  });
});

// For each language, counts that its plural rules put in the "one" category
// and counts they put in any other (zero, two, few, many, other).
const pluralCases: Record<string, { one: number[]; other: number[] }> = {
  en: { one: [1], other: [0, 2, 21] },
  "zh-CN": { one: [], other: [1, 5] },
  "zh-TW": { one: [], other: [1, 5] },
  ja: { one: [], other: [1, 5] },
  ko: { one: [], other: [1, 5] },
  "pt-BR": { one: [0, 1], other: [2, 1000000] },
  de: { one: [1], other: [0, 2] },
  fr: { one: [0, 1], other: [2, 1000000] },
  es: { one: [1], other: [0, 2, 1000000] },
  ru: { one: [1, 21], other: [2, 5, 11] },
  tr: { one: [1], other: [0, 2] },
  no: { one: [1], other: [0, 2] },
  ar: { one: [1], other: [0, 2, 3, 11, 100] },
  fa: { one: [0, 1], other: [2, 5] },
  he: { one: [1], other: [2, 5, 20] },
};

function pluralForm(code: string, base: string, suffix: "one" | "other", count: number): string {
  const names = base.split(".");
  let group = textTables[code];
  for (const name of names.slice(0, -1)) group = group[name] as TextTable;
  return String(group[`${names[names.length - 1]}_${suffix}`]).replaceAll("{{count}}", String(count));
}

describe("counted texts", () => {
  it.each(languages.map((l) => l.code))("%s gives its single-form counted text for every plural category", async (code) => {
    await i18n.changeLanguage(code);
    const { one, other } = pluralCases[code];
    const text = String((textTables[code].diff as TextTable).files);
    for (const count of [...one, ...other]) {
      expect(i18n.t("diff.files", { count }), `${count}`).toBe(text.replaceAll("{{count}}", String(count)));
    }
  });
});

describe.skipIf(pluralBases.length === 0)("texts with plural forms", () => {
  it("has counts for every language", () => {
    expect(Object.keys(pluralCases).sort()).toEqual(languages.map((l) => l.code).sort());
  });

  it.each(translated.concat("en"))("%s picks the form its plural rules call for", async (code) => {
    const base = pluralBases[0];
    await i18n.changeLanguage(code);
    const { one, other } = pluralCases[code];
    for (const count of one) expect(i18n.t(base, { count }), `${count}`).toBe(pluralForm(code, base, "one", count));
    for (const count of other) expect(i18n.t(base, { count }), `${count}`).toBe(pluralForm(code, base, "other", count));
  });
});

// The product's list of key paths (sections and keys in table order), kept as data beside the
// tests: every table holds all of them; a key beyond the list is there only because a view uses it.
import productKeys from "../../tests/data/text_table_keys.json";

const viewSources = Object.values(
  import.meta.glob<string>(["../**/*.ts", "../**/*.tsx", "!../**/*.test.ts", "!../**/*.test.tsx"], {
    query: "?raw",
    import: "default",
    eager: true,
  }),
).join("\n");

describe("the tables against the product's key list", () => {
  const listed = Object.entries(productKeys as Record<string, string[]>).flatMap(([section, keys]) =>
    keys.map((key) => `${section}.${key}`),
  );

  it("lists 37 sections and 779 key paths", () => {
    expect([Object.keys(productKeys).length, listed.length]).toEqual([37, 779]);
  });

  it.each(languages.map((l) => l.code))("table %s holds every listed key path", (code) => {
    const table = flatten(textTables[code]);
    const required = code === "en" ? listed : listed.filter((path) => requiredPaths(code).has(path));
    expect(required.filter((path) => !table.has(path))).toEqual([]);
  });

  it("holds a key beyond the list only where a view looks it up", () => {
    const known = new Set(listed);
    const unused = [...english.keys()]
      .filter((path) => !known.has(path))
      .filter((path) => !viewSources.includes(path.replace(PLURAL, "")) && !viewSources.includes(path.split(".").pop()!));
    expect(unused).toEqual([]);
  });
});
