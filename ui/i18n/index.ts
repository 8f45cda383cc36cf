// Text tables and their set-up. English is part of the page's code; every
// other table is a chunk of its own, fetched when its language is first used.
// `textsReady` settles once the start-up language's tables are in, so the first
// render already shows the chosen language. The root element's `lang` and
// `dir` follow the current language.
import i18n, { type BackendModule } from "i18next";
import LanguageDetector from "i18next-browser-languagedetector";
import { initReactI18next } from "react-i18next";
import { isRtlLanguage } from "./languages";
import en from "./locales/en.json";

export { languages, rtlLanguages, isRtlLanguage, type Language } from "./languages";

/** Local-storage entry holding the code of the current interface language. */
export const LANGUAGE_STORAGE_KEY = "quorvane-language";

export type TextTable = { [key: string]: string | TextTable };

/** The translated tables, each loaded on first use (English is always present). */
const tableLoaders: Record<string, () => Promise<TextTable>> = Object.fromEntries(
  Object.entries(
    import.meta.glob<TextTable>(["./locales/*.json", "!./locales/en.json"], { import: "default" }),
  ).map(([path, load]) => [path.slice("./locales/".length, -".json".length), load]),
);

const FIRST_STRONG_ISOLATE = "\u2068";
const POP_DIRECTIONAL_ISOLATE = "\u2069";
/** A count or size: it reads the same in either direction. */
const PLAIN_NUMBER = /^[\p{Nd}.,]*$/u;

/**
 * A value set into a right-to-left sentence (a path, a branch, a count) keeps
 * its own direction: "nc/" stays "nc/" and does not pull the sentence's words
 * around it. A plain number needs no isolation. Left-to-right sentences are left as they are.
 */
export function isolateInRtl(value: string): string {
  if (!isRtlLanguage(i18n.language ?? "") || PLAIN_NUMBER.test(value)) return value;
  return FIRST_STRONG_ISOLATE + value + POP_DIRECTIONAL_ISOLATE;
}

/** The codes that have a table of their own. */
export function hasTextTable(code: string): boolean {
  return code === "en" || code in tableLoaders;
}

/** Reads a language's table; a code without a table reads as empty, so lookups fall back to English. */
export async function loadTextTable(code: string): Promise<TextTable> {
  if (code === "en") return en;
  const load = tableLoaders[code];
  return load ? load() : {};
}

// Hands i18next each language's table on its first use: a language change
// finishes only once its table (and its language part's, "de" for "de-AT") is in.
const tableBackend: BackendModule = {
  type: "backend",
  callbackApi: false,
  init() {},
  read(code: string) {
    if (!(code in tableLoaders)) return {};
    return loadTextTable(code).then((table) => withPluralCategories(code, table));
  },
} as BackendModule;

/**
 * A count picks the `_one` form when the table's language calls it "one" and
 * the `_other` form for every other category. The lookup library asks for the
 * category's own suffix (`_few`, `_many`, ...) and, not finding it, falls back
 * to the English table; so each `_other` text also stands in, inside its own
 * table, for the categories its language has besides "one" and "other".
 */
export function withPluralCategories(code: string, table: TextTable): TextTable {
  let categories: string[];
  try {
    categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories.filter(
      (category) => category !== "one" && category !== "other",
    );
  } catch {
    categories = [];
  }
  const fill = (group: TextTable): TextTable => {
    const out: TextTable = {};
    for (const [key, value] of Object.entries(group)) {
      out[key] = typeof value === "string" ? value : fill(value);
    }
    for (const [key, value] of Object.entries(group)) {
      if (typeof value !== "string" || !key.endsWith("_other")) continue;
      const base = key.slice(0, -"_other".length);
      for (const category of categories) {
        const name = `${base}_${category}`;
        if (!(name in out)) out[name] = value;
      }
    }
    return out;
  };
  return fill(table);
}

/** Adds (or replaces) a language's table under the one namespace. */
export function addTextTable(code: string, table: TextTable): void {
  i18n.addResourceBundle(code, "translation", withPluralCategories(code, table), true, true);
}

function applyDocumentLanguage(code: string): void {
  if (typeof document === "undefined") return;
  const root = document.documentElement;
  root.setAttribute("lang", code);
  root.setAttribute("dir", isRtlLanguage(code) ? "rtl" : "ltr");
}

i18n.on("languageChanged", applyDocumentLanguage);

/** Settles once the start-up language's texts can be looked up. */
export const textsReady: Promise<unknown> = i18n
  .use(tableBackend)
  .use(LanguageDetector)
  .use(initReactI18next)
  .init({
    resources: { en: { translation: withPluralCategories("en", en) } },
    partialBundledLanguages: true,
    fallbackLng: "en",
    ns: ["translation"],
    defaultNS: "translation",
    initAsync: false,
    returnNull: false,
    // Not HTML escaping (React does that): each value set into a sentence is isolated instead.
    interpolation: { escapeValue: true, escape: isolateInRtl },
    detection: {
      order: ["localStorage", "navigator"],
      lookupLocalStorage: LANGUAGE_STORAGE_KEY,
      caches: ["localStorage"],
    },
    react: { useSuspense: false },
  });

/** Switches the interface language to exactly the given code (stored, and `lang`/`dir` updated). */
export function setInterfaceLanguage(code: string): Promise<unknown> {
  return i18n.changeLanguage(code);
}

export default i18n;
