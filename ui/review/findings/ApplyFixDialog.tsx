// Applies a finding's suggested code to the working file of the repository the
// review was made in: the user checks the line range and the replacement; the
// back-end refuses the write when the file changed since the dialog read it, or
// no longer holds the reviewed code where the fix lands.
import { Wrench, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../../controls/errorText";
import { useRepoStore } from "../../git/repoStore";
import { diffNewSideLines } from "./diffText";
import { countLines, extractSuggestionCode, getLineContext, holdsLinesAt, isLineInFile, replaceLineRange, textDigest } from "./fixText";
import { useReviewStore } from "../reviewStore";
import type { ReviewRecord, StoredReviewComment } from "../reviewTypes";
import { readRepoFileText, writeRepoFileText } from "./workingFileText";

/** The replacement box's height in rows: one more than the code's lines, kept within 4..14. */
export const replacementRows = (code: string) => Math.min(14, Math.max(4, countLines(code) + 1));

export interface ApplyFixDialogProps {
  comment: StoredReviewComment;
  /** The review the finding belongs to: its repository is the one written, its diff the code the fix was made for. */
  review: Pick<ReviewRecord, "repoPath" | "reviewedDiff">;
  onClose: () => void;
  onApplied?: (filePath: string) => void;
}

export function ApplyFixDialog({ comment, review, onClose, onApplied }: ApplyFixDialogProps) {
  const { t } = useTranslation();
  const { repoPath } = review;
  const [fileText, setFileText] = useState<string | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [applyError, setApplyError] = useState<string | null>(null);
  const [rangeHint, setRangeHint] = useState(false);
  const [code, setCode] = useState(() => extractSuggestionCode(comment.suggestion ?? ""));
  const [start, setStart] = useState(comment.lineStart);
  const [end, setEnd] = useState(Math.max(comment.lineEnd, comment.lineStart));
  const [applying, setApplying] = useState(false);
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    let live = true;
    readRepoFileText(repoPath, comment.filePath).then(
      (text) => {
        if (!live) return;
        const n = countLines(text);
        setFileText(text);
        if (isLineInFile(text, comment.lineStart)) {
          setEnd((e) => Math.min(e, n));
        } else {
          setRangeHint(true);
          setStart(Math.min(Math.max(comment.lineStart, 1), Math.max(1, n)));
          setEnd(Math.min(Math.max(comment.lineEnd, 1), Math.max(1, n)));
        }
      },
      (failure) => live && setLoadError(errorText(failure, t("errors.unknownError"))),
    );
    return () => {
      live = false;
    };
  }, [repoPath, comment.filePath, comment.lineStart, comment.lineEnd]);

  const n = fileText === null ? 0 : countLines(fileText);
  const valid = fileText !== null && Number.isInteger(start) && Number.isInteger(end) && start >= 1 && start <= n && end >= start;

  const apply = async () => {
    if (!valid || fileText === null) return;
    setApplying(true);
    setApplyError(null);
    const seen = review.reviewedDiff ? diffNewSideLines(review.reviewedDiff, comment.filePath, comment.lineStart, Math.max(comment.lineEnd, comment.lineStart)) : null;
    const reviewed = seen === null ? undefined : { line: start, text: seen };
    try {
      if (reviewed && !holdsLinesAt(fileText, reviewed.line, reviewed.text)) {
        setApplyError(t("applyFix.reviewedCodeChanged", { line: reviewed.line }));
        return;
      }
      const content = replaceLineRange(fileText, start, end, code);
      await writeRepoFileText(repoPath, comment.filePath, content, await textDigest(fileText), reviewed);
      useReviewStore.getState().markCommentApplied(comment.id);
      // The window shows the written file only when the reviewed repository is the one in view.
      if (useRepoStore.getState().currentRepo?.path === repoPath) {
        await useRepoStore.getState().fetchWorkingDirStatus();
        void useRepoStore.getState().selectLocalFile(comment.filePath, "unstaged");
      }
      onApplied?.(comment.filePath);
      onClose();
    } catch (failure) {
      setApplyError(errorText(failure, t("errors.unknownError")));
    } finally {
      setApplying(false);
    }
  };
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(code);
      setCopied(true);
      setTimeout(() => setCopied(false), 2000);
    } catch {
      // A refused clipboard shows nothing.
    }
  };
  const context = fileText !== null && valid ? getLineContext(fileText, start, end) : null;
  const row = (l: { line: number; text: string }, target: boolean) => (
    <div key={l.line} className={`flex ${target ? "bg-error/15" : "opacity-60"}`}>
      <span className="w-10 shrink-0 pe-2 text-end text-text-muted">{l.line}</span>
      <span className="whitespace-pre">{l.text}</span>
    </div>
  );

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/60" data-testid="apply-fix-dialog">
      <div className="flex max-h-[85vh] w-[640px] max-w-[95vw] flex-col rounded border border-border bg-panel text-sm shadow-xl" dir="ltr">
        <header className="flex items-center gap-2 border-b border-border px-4 py-2.5">
          <Wrench size={16} className="text-accent" />
          <span className="font-semibold">{t("applyFix.title")}</span>
          <span className="min-w-0 flex-1 truncate font-mono text-xs text-text-muted">{comment.filePath}</span>
          <button type="button" className="btn btn-xs btn-ghost" disabled={applying} onClick={onClose} aria-label={t("dialogs.close")}>
            <X size={14} />
          </button>
        </header>
        <div className="min-h-0 flex-1 space-y-3 overflow-y-auto p-4">
          {loadError ? (
            <div className="text-error" data-testid="apply-fix-load-error">{t("applyFix.loadError", { error: loadError })}</div>
          ) : fileText === null ? (
            <div className="text-text-muted">{t("applyFix.loading")}</div>
          ) : (
            <>
              {rangeHint && <div className="rounded border border-warning/40 bg-warning/10 p-2 text-xs" data-testid="apply-fix-range-hint">{t("applyFix.rangeHint")}</div>}
              <div className="flex items-center gap-2 text-xs">
                {t("applyFix.replaceLines")}
                <input type="number" className="w-16 rounded border border-border bg-background px-1 py-0.5" min={1} max={n} value={start} onChange={(e) => setStart(Number(e.target.value))} data-testid="apply-fix-start" />
                {t("applyFix.to")}
                <input type="number" className="w-16 rounded border border-border bg-background px-1 py-0.5" min={start} max={n} value={end} onChange={(e) => setEnd(Number(e.target.value))} data-testid="apply-fix-end" />
                {!valid && <span className="text-error">{t("applyFix.invalidRange")}</span>}
              </div>
              <div>
                <div className="mb-1 text-xs text-text-muted">{t("applyFix.currentCode")}</div>
                <pre className="overflow-x-auto rounded bg-background p-2 font-mono text-xs">
                  {context ? [...context.before.map((l) => row(l, false)), ...context.target.map((l) => row(l, true)), ...context.after.map((l) => row(l, false))] : t("applyFix.invalidRange")}
                </pre>
              </div>
              <div>
                <div className="mb-1 text-xs text-text-muted">{t("applyFix.suggestedCode")}</div>
                <textarea className="w-full rounded border border-border bg-background p-2 font-mono text-xs" rows={replacementRows(code)} value={code} onChange={(e) => setCode(e.target.value)} spellCheck={false} data-testid="apply-fix-code" />
                <div className="mt-1 text-xs text-text-muted" data-testid="apply-fix-edit-hint">{t("applyFix.editHint")}</div>
              </div>
              {applyError && <div className="rounded bg-error/10 p-2 text-xs text-error" data-testid="apply-fix-error">{t("applyFix.applyError", { error: applyError })}</div>}
            </>
          )}
        </div>
        <footer className="flex items-center justify-between gap-2 border-t border-border px-4 py-2.5">
          <button type="button" className="btn btn-sm btn-secondary" disabled={!code} onClick={() => void copy()} data-testid="apply-fix-copy">
            {copied ? t("applyFix.copied") : t("applyFix.copy")}
          </button>
          <div className="flex gap-2" data-testid="apply-fix-actions">
            <button type="button" className="btn btn-sm btn-secondary" disabled={applying} onClick={onClose}>
              {t("dialogs.cancel")}
            </button>
            <button type="button" className="btn btn-sm btn-primary" disabled={applying || !valid} onClick={() => void apply()} data-testid="apply-fix-apply">
              {applying ? t("applyFix.applying") : t("applyFix.apply")}
            </button>
          </div>
        </footer>
      </div>
    </div>
  );
}
