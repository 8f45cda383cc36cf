// Text tables and their set-up. Importing this module sets the lookup up
// synchronously: every table is part of the page's code, the language is
// chosen from the stored choice or the web view's languages, and the root
// element's `lang` and `dir` follow the current language.
import i18n from "i18next";
import LanguageDetector from "i18next-browser-languagedetector";
import { initReactI18next } from "react-i18next";
import { isRtlLanguage } from "./languages";
import ar from "./locales/ar.json";
import de from "./locales/de.json";
import en from "./locales/en.json";
import es from "./locales/es.json";
import fa from "./locales/fa.json";
import fr from "./locales/fr.json";
import he from "./locales/he.json";
import ja from "./locales/ja.json";
import ko from "./locales/ko.json";
import no from "./locales/no.json";
import ptBR from "./locales/pt-BR.json";
import ru from "./locales/ru.json";
import tr from "./locales/tr.json";
import zhCN from "./locales/zh-CN.json";
import zhTW from "./locales/zh-TW.json";

export { languages, rtlLanguages, isRtlLanguage, type Language } from "./languages";

/** Local-storage entry holding the code of the current interface language. */
export const LANGUAGE_STORAGE_KEY = "quorvane-language";

export type TextTable = { [key: string]: string | TextTable };

export const textTables: Record<string, TextTable> = {
  en,
  "zh-CN": zhCN,
  "zh-TW": zhTW,
  ja,
  ko,
  "pt-BR": ptBR,
  de,
  fr,
  es,
  ru,
  tr,
  no,
  ar,
  fa,
  he,
};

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

void i18n
  .use(LanguageDetector)
  .use(initReactI18next)
  .init({
    resources: Object.fromEntries(
      Object.entries(textTables).map(([code, table]) => [code, { translation: withPluralCategories(code, table) }]),
    ),
    fallbackLng: "en",
    ns: ["translation"],
    defaultNS: "translation",
    initAsync: false,
    returnNull: false,
    interpolation: { escapeValue: false },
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
