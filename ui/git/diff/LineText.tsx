// The text of one diff line. A long line shows its start, the mark
// "line shortened" and an action that opens the whole line.
import { createContext, useContext, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { isLongLine, visiblePart } from "./longLines";
import { showBidiControls } from "../../lib/bidiControls";

/** Opens the whole text of a shortened line; given by the view that draws the rows. */
export const WholeLineContext = createContext<((content: string) => void) | null>(null);

function ShortenedMark({ content }: { content: string }) {
  const { t } = useTranslation();
  const showWhole = useContext(WholeLineContext);
  return (
    <span className="ms-2 inline-flex select-none items-center gap-2 font-sans text-[11px] text-text-muted" data-line-shortened>
      <span className="rounded bg-panel px-1">{t("diff.lineShortened")}</span>
      {showWhole && (
        <button type="button" className="text-accent hover:underline" onClick={() => showWhole(content)} data-show-whole-line>
          {t("diff.showWholeLine")}
        </button>
      )}
    </span>
  );
}

export function LineText({ content, highlighted }: { content: string; highlighted?: ReactNode }) {
  if (!isLongLine(content)) return <>{highlighted ?? showBidiControls(content)}</>;
  return (
    <>
      {showBidiControls(visiblePart(content))}
      <ShortenedMark content={content} />
    </>
  );
}
