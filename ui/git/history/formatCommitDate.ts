/** A commit's date in local time as day, short month, year and 24-hour time, e.g. 5 Mar 2024 14:07 in English. */
export function formatCommitDate(dateText: string, language = "en"): string {
  const date = new Date(dateText);
  if (Number.isNaN(date.getTime())) return dateText;
  let locale = language;
  try {
    Intl.DateTimeFormat.supportedLocalesOf([language]);
  } catch {
    locale = "en";
  }
  const parts = new Intl.DateTimeFormat(locale, { day: "numeric", month: "short", year: "numeric" }).formatToParts(date);
  const part = (type: string) => parts.find((p) => p.type === type)?.value ?? "";
  const time = new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit", hourCycle: "h23" }).format(date);
  return `${part("day")} ${part("month")} ${part("year")} ${time}`;
}
