// What a diff could not read, said the same way wherever the diff is shown: the banners with
// their counts and the parser's notes.
import { AlertCircle } from "lucide-react";
import type { TFunction } from "i18next";
import { useTranslation } from "react-i18next";
import type { AssetDiff } from "./assetApi";

type Summary = AssetDiff["exportsSummary"];

/** What a side could not read, as banners: every view shows these, and no bare "no changes" while one stands. */
export function readingGaps(summary: Summary, t: TFunction): Array<{ testId: string; text: string }> {
  const gaps: Array<{ testId: string; text: string }> = [];
  const newer = Math.max(summary.oldNewerVersion ?? 0, summary.newNewerVersion ?? 0);
  if (newer > 0) gaps.push({ testId: "uasset-newer-engine", text: t("uassetDiff.newerEngine", { version: newer }) });
  const missingData = (summary.oldDataMissing ?? 0) + (summary.newDataMissing ?? 0);
  if (missingData > 0) gaps.push({ testId: "uasset-not-fully-read", text: t("uassetDiff.notFullyRead", { count: missingData }) });
  const pinsUnread = (summary.oldPinsUnread ?? 0) + (summary.newPinsUnread ?? 0);
  if (pinsUnread > 0) gaps.push({ testId: "uasset-pins-not-read", text: t("uassetDiff.pinsNotCompared", { count: pinsUnread }) });
  return gaps;
}

export function ReadingBanners({ summary }: { summary: Summary }) {
  const { t } = useTranslation();
  const banner = "flex shrink-0 items-center gap-2 border-b border-border bg-warning/10 px-3 py-1 text-xs text-warning";
  return (
    <>
      {readingGaps(summary, t).map((gap) => (
        <div key={gap.testId} className={banner} data-testid={gap.testId}>
          <AlertCircle size={12} className="shrink-0" />
          {gap.text}
        </div>
      ))}
    </>
  );
}

/** The text of an empty change list: it says that only what was read is compared while a banner stands. */
export function noChangesText(summary: Summary, t: TFunction): string {
  return t(readingGaps(summary, t).length > 0 ? "uassetDiff.noChangesRead" : "uassetDiff.noChanges");
}

export function ParserNotes({ notes }: { notes: readonly string[] }) {
  const { t } = useTranslation();
  if (notes.length === 0) return null;
  return (
    <div className="border-t border-border px-3 py-2 text-xs" data-testid="uasset-notes">
      <div className="mb-1 font-medium">{t("uassetDiff.notes")}</div>
      {notes.map((note, i) => (
        <div key={i} className="break-words text-text-muted">{note}</div>
      ))}
    </div>
  );
}
