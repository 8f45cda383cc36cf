/**
 * A lock's time as the interface language writes dates. A text that is not a
 * date stays as it is; a language code the date formatter does not know (such
 * as "C") falls back to the default locale instead of failing the dialog.
 */
export function lockDateText(text: string, language: string): string {
  const date = new Date(text);
  if (Number.isNaN(date.getTime())) return text;
  try {
    return date.toLocaleString(language);
  } catch {
    return date.toLocaleString();
  }
}
