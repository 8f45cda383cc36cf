/** One interface language: its code selects the text table and is what gets stored. */
export interface Language {
  code: string;
  name: string;
  nativeName: string;
  rtl: boolean;
}

/** The interface languages, in the order the language select lists them. */
export const languages: readonly Language[] = [
  { code: "en", name: "English", nativeName: "English", rtl: false },
  { code: "zh-CN", name: "Chinese (Simplified)", nativeName: "中文简体", rtl: false },
  { code: "zh-TW", name: "Chinese (Traditional)", nativeName: "中文繁體", rtl: false },
  { code: "ja", name: "Japanese", nativeName: "日本語", rtl: false },
  { code: "ko", name: "Korean", nativeName: "한국어", rtl: false },
  { code: "pt-BR", name: "Portuguese (Brazil)", nativeName: "Português", rtl: false },
  { code: "de", name: "German", nativeName: "Deutsch", rtl: false },
  { code: "fr", name: "French", nativeName: "Français", rtl: false },
  { code: "es", name: "Spanish", nativeName: "Español", rtl: false },
  { code: "ru", name: "Russian", nativeName: "Русский", rtl: false },
  { code: "tr", name: "Turkish", nativeName: "Türkçe", rtl: false },
  { code: "no", name: "Norwegian", nativeName: "Norsk", rtl: false },
  { code: "ar", name: "Arabic", nativeName: "العربية", rtl: true },
  { code: "fa", name: "Persian", nativeName: "فارسی", rtl: true },
  { code: "he", name: "Hebrew", nativeName: "עברית", rtl: true },
];

export const rtlLanguages: readonly string[] = languages.filter((l) => l.rtl).map((l) => l.code);

/** True only for the exact codes of the right-to-left languages. */
export function isRtlLanguage(code: string): boolean {
  return rtlLanguages.includes(code);
}
