// What a diff could not read, said the same way wherever the diff is shown: the banners with
// their counts and the parser's notes.
import { AlertCircle } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { AssetDiff } from "./assetApi";

export function ReadingBanners({ summary }: { summary: AssetDiff["exportsSummary"] }) {
  const { t } = useTranslation();
  const missingData = (summary.oldDataMissing ?? 0) + (summary.newDataMissing ?? 0);
  const pinsUnread = (summary.oldPinsUnread ?? 0) + (summary.newPinsUnread ?? 0);
  const banner = "flex shrink-0 items-center gap-2 border-b border-border bg-warning/10 px-3 py-1 text-xs text-warning";
  return (
    <>
      {missingData > 0 && (
        <div className={banner} data-testid="uasset-not-fully-read">
          <AlertCircle size={12} className="shrink-0" />
          {t("uassetDiff.notFullyRead", { count: missingData })}
        </div>
      )}
      {pinsUnread > 0 && (
        <div className={banner} data-testid="uasset-pins-not-read">
          <AlertCircle size={12} className="shrink-0" />
          {t("uassetDiff.pinsNotCompared", { count: pinsUnread })}
        </div>
      )}
    </>
  );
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
