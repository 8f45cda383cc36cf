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

// git's "2024-03-05 14:07:00 +0100" (as in `%ci`), which not every engine's Date reads.
const GIT_DATE = /^(\d{4}-\d{2}-\d{2}) (\d{2}:\d{2}:\d{2}) ([+-]\d{2})(\d{2})$/;

function parseDate(dateText: string): Date {
  const git = GIT_DATE.exec(dateText.trim());
  return new Date(git ? `${git[1]}T${git[2]}${git[3]}:${git[4]}` : dateText);
}

/**
 * A commit's date in local time as day, short month, year and 24-hour time, e.g. 5 Mar 2024 14:07
 * in English. Languages whose short month is a number (Japanese "12月", Chinese, Korean) get their
 * own order of the three instead, "2026年12月16日 21:31", as a bare number between day and year
 * would read as a different date.
 */
export function formatCommitDate(dateText: string, language = "en"): string {
  const date = parseDate(dateText);
  if (Number.isNaN(date.getTime())) return dateText;
  const { day, time } = formatsFor(language);
  const parts = day.formatToParts(date);
  const part = (type: string) => parts.find((p) => p.type === type)?.value ?? "";
  if (/\d/.test(part("month"))) return `${day.format(date)} ${time.format(date)}`;
  return `${part("day")} ${part("month")} ${part("year")} ${time.format(date)}`;
}

/** Pixels of the history's date column: the year-month-day form of languages with a numbered month is wider. */
export function commitDateWidth(language = "en"): number {
  const month = formatsFor(language).day.formatToParts(new Date(2026, 11, 16)).find((p) => p.type === "month")?.value ?? "";
  return /\d/.test(month) ? 150 : 120;
}
