interface CommitDateFormats {
  day: Intl.DateTimeFormat;
  time: Intl.DateTimeFormat;
}

// Building a formatter costs far more than using one, and every history row formats a date.
const formatsByLanguage = new Map<string, CommitDateFormats>();

function formatsFor(language: string): CommitDateFormats {
  const known = formatsByLanguage.get(language);
  if (known) return known;
  let locale = language;
  try {
    Intl.DateTimeFormat.supportedLocalesOf([language]);
  } catch {
    locale = "en";
  }
  const formats = {
    day: new Intl.DateTimeFormat(locale, { day: "numeric", month: "short", year: "numeric" }),
    time: new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit", hourCycle: "h23" }),
  };
  formatsByLanguage.set(language, formats);
  return formats;
}

/** A commit's date in local time as day, short month, year and 24-hour time, e.g. 5 Mar 2024 14:07 in English. */
export function formatCommitDate(dateText: string, language = "en"): string {
  const date = new Date(dateText);
  if (Number.isNaN(date.getTime())) return dateText;
  const { day, time } = formatsFor(language);
  const parts = day.formatToParts(date);
  const part = (type: string) => parts.find((p) => p.type === type)?.value ?? "";
  return `${part("day")} ${part("month")} ${part("year")} ${time.format(date)}`;
}
