// The back-end's failure to read a settings file, read back by the reasons'
// templates in the one table both sides build from (src/git/failure_kinds.json),
// so the page can word the reason in the user's language.
import type { TFunction } from "i18next";
import kinds from "../../src/git/failure_kinds.json";
import { literalPattern, templatePattern } from "../lib/templatePattern";

export type SettingsFileReasonKind = keyof typeof kinds.settingsFileReasons;

/** How the back-end's failure for a settings file that exists but cannot be read begins. */
export const READ_FAILED_LEAD = "Failed to read settings file: ";

export interface SettingsReadFailure {
  /** The file the failure names; null when it names none. */
  path: string | null;
  kind: SettingsFileReasonKind;
  /** The places the reason names, by their names in the template. */
  values: Record<string, string>;
}

const REASON_PATTERNS = (Object.entries(kinds.settingsFileReasons) as [SettingsFileReasonKind, string][]).map(
  ([kind, template]) =>
    [kind, new RegExp(`^${literalPattern(READ_FAILED_LEAD)}(?:(?<path>.*): )?${templatePattern(template)}$`, "s")] as const,
);

/** Which reason the failure `text` gives, with its file and places; null when it is none of them. */
export function settingsReadFailure(text: string): SettingsReadFailure | null {
  for (const [kind, pattern] of REASON_PATTERNS) {
    const found = pattern.exec(text);
    if (!found) continue;
    const { path, ...values } = found.groups ?? {};
    return { path: path ?? null, kind, values };
  }
  return null;
}

/** Each reason's text in the language tables: a kind the table gains and this list lacks does not compile. */
const REASON_KEYS: Readonly<Record<SettingsFileReasonKind, string>> = {
  belongsToAnotherUser: "settings.fileReason.belongsToAnotherUser",
  othersCanChange: "settings.fileReason.othersCanChange",
  notUtf8: "settings.fileReason.notUtf8",
  notJsonObject: "settings.fileReason.notJsonObject",
  tooLarge: "settings.fileReason.tooLarge",
  isFolder: "settings.fileReason.isFolder",
  notRegularFile: "settings.fileReason.notRegularFile",
  symbolicLink: "settings.fileReason.symbolicLink",
  noPermission: "settings.fileReason.noPermission",
  systemRefused: "settings.fileReason.systemRefused",
};

/** The failure `text` in the user's language when its reason is one of the kinds; otherwise as it stands. */
export function settingsReadFailureText(t: TFunction, text: string): string {
  const failure = settingsReadFailure(text);
  if (!failure) return text;
  const why = t(REASON_KEYS[failure.kind], failure.values);
  return failure.path === null ? t("settings.readFailed", { why }) : t("settings.readFailedAt", { path: failure.path, why });
}
